/*
 * Collects journal lines in m_pending and writes them out together. Every line goes through Append
 * and reaches the file in Flush; the first failed write turns both into no-ops, so later calls do
 * no harm.
 */
#include "journal/JournalRecorder.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr uint64_t s_flushFrames = 60;

// These are the four touch letters that ParseJournal accepts; Cancelled leaves the switch for the
// 'c' at the end.
char PhaseLetter(engine::InputObserver::Phase phase) {
  switch (phase) {
    case engine::InputObserver::Phase::Began:
      return 'b';
    case engine::InputObserver::Phase::Moved:
      return 'm';
    case engine::InputObserver::Phase::Ended:
      return 'e';
    case engine::InputObserver::Phase::Cancelled:
      break;
  }
  return 'c';
}

}  // namespace

std::unique_ptr<JournalRecorder> JournalRecorder::Open(const std::string& path,
                                                       const sJournal& header) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "varnok: cannot write the journal %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return nullptr;
  }
  std::unique_ptr<JournalRecorder> recorder(new JournalRecorder(file, path));
  recorder->Append(FormatJournalHeader(header));
  recorder->Flush();
  // Flush has already printed the reason; destroying the recorder closes the file.
  if (recorder->Failed()) return nullptr;
  return recorder;
}

JournalRecorder::JournalRecorder(std::FILE* file, std::string path)
    : m_file(file), m_path(std::move(path)) {}

// Adds no end mark: a recorder dropped without End leaves a journal that ParseUnfinishedJournal
// can take up.
JournalRecorder::~JournalRecorder() {
  Flush();
  std::fclose(m_file);
}

void JournalRecorder::SetFrame(uint64_t frame) {
  m_frame = frame;
  if (m_frame >= m_flushedAt + s_flushFrames) Flush();
}

void JournalRecorder::AddDigest(uint64_t frame, uint64_t value) {
  Append(FormatJournalDigest({frame, value}));
}

void JournalRecorder::BeforeStoreWrite() {
  // The plus one tells frame 0 from no mark at all. A second store write in the same frame adds no
  // second line.
  if (m_writesMarked == m_frame + 1) return;
  m_writesMarked = m_frame + 1;
  Append(FormatJournalStoreWrite(m_frame));
  Flush();
}

void JournalRecorder::End(uint64_t frame) {
  Append(FormatJournalEnd(frame));
  Flush();
}

void JournalRecorder::onTouch(Phase phase, const engine::Touch& touch) {
  Append(FormatJournalInput(
      {'t', m_frame, PhaseLetter(phase), touch.id, touch.location.x, touch.location.y}));
  Flush();
}

void JournalRecorder::onKey(bool pressed, int keyCode) {
  Append(FormatJournalInput({'k', m_frame, pressed ? 'p' : 'r', keyCode, 0, 0}));
  Flush();
}

void JournalRecorder::Append(const std::string& line) {
  if (!m_failed) m_pending += line;
}

void JournalRecorder::Flush() {
  // Set even when nothing is pending, so the 60 frames count from the last call: after one at
  // frame 30, SetFrame flushes again at 90.
  m_flushedAt = m_frame;
  if (m_failed || m_pending.empty()) return;
  // fflush hands the bytes to the system; left in the stdio buffer, they would be lost with a
  // killed process.
  const bool written =
      std::fwrite(m_pending.data(), 1, m_pending.size(), m_file) == m_pending.size() &&
      std::fflush(m_file) == 0;
  m_pending.clear();
  if (!written) {
    m_failed = true;
    std::fprintf(stderr, "varnok: cannot write the journal %s: %s\n", m_path.c_str(),
                 std::strerror(errno));
  }
}
