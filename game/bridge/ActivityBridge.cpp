/*
 * Calls the app's Java activity and takes one kind of answer back from it. Quit keeps its callback
 * and then asks the activity; the answer enters through the handler registered by Create or
 * through OnQuitResult, and both paths end in the same m_quitCallback on the main thread. The
 * analytics hooks make no Java call: each formats one line, and Report keeps it in a bounded queue
 * in memory.
 */
#include "bridge/ActivityBridge.h"

#include <utility>

#include "BuildSettings.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Core.h"

std::unique_ptr<ActivityBridge> ActivityBridge::s_pInstance;

ActivityBridge* ActivityBridge::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new ActivityBridge);
  return s_pInstance.get();
}

void ActivityBridge::ResetForTest() {
  s_pInstance.reset();
}

bool ActivityBridge::Create() {
  // The bridge already runs the handler on the main thread, so it delivers directly.
  const engine::JavaCallResult routed = engine::JavaBridge::shared().registerNativeVoidBool(
      build::kJavaActivityClass, kQuitNative,
      [](bool answer) { ActivityBridge::GetInstance()->m_quitCallback.Answer(answer); });
  static_cast<void>(routed);
  return true;
}

void ActivityBridge::OpenAd() {
  const engine::JavaCallResult called = engine::JavaBridge::shared().callStaticVoidInt(
      build::kJavaActivityClass, kOpenAdMethod, "(I)V", 0);
  static_cast<void>(called);
}

void ActivityBridge::Quit(QuitCallback callback) {
  // Kept before the Java call, so the answer finds it however soon it comes. If the call fails,
  // the callback stays pending until an answer or a later Quit.
  m_quitCallback.Set(std::move(callback));
  const engine::JavaCallResult called = engine::JavaBridge::shared().callStaticVoidInt(
      build::kJavaActivityClass, kQuitMethod, "(I)V", 0);
  static_cast<void>(called);
}

void ActivityBridge::OnQuitResult(bool answer) {
  // The bridge is looked up when the task runs, never captured here on the Java thread.
  engine::Core::instance().postTask(
      [answer] { ActivityBridge::GetInstance()->m_quitCallback.Answer(answer); });
}

void ActivityBridge::StartLevel(int stage) {
  Report("StartLevel " + std::to_string(stage));
}

void ActivityBridge::EndLevel(int stage, bool won, const std::string& reason) {
  Report("EndLevel " + std::to_string(stage) + (won ? " won " : " lost ") + reason);
}

void ActivityBridge::PutEvent(const std::string& category, const std::string& key,
                              const std::string& value) {
  Report("PutEvent " + category + " " + key + " " + value);
}

void ActivityBridge::Report(std::string line) {
  // Lines are added only here, one at a time, so testing for equality is enough: the 65th report
  // pushes out the first.
  if (m_reports.size() == s_nMaxReports) m_reports.pop_front();
  m_reports.push_back(std::move(line));
}
