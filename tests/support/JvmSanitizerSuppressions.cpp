// The VM keeps what it allocates in memory of its own, which the leak checker does not scan, and
// is never destroyed: every allocation made with the VM on the stack would be reported.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n";
}

// The VM is not built for the thread sanitizer: its own locks and atomics are invisible to it, so
// accesses the VM orders itself read as races.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libjvm.so\n";
}
