// journal: JournalRecorder, writes a run's journal as it goes. It hears the engine's input as
// the dispatcher's observer; lines wait in memory and reach the file at each input and at
// least once every 60 frames, so a killed run loses at most its last second without input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "journal/Journal.h"

class JournalRecorder : public engine::InputObserver {
 public:
  // Creates (or empties) the file and writes the header; null, with the reason on stderr, when
  // it cannot.
  static std::unique_ptr<JournalRecorder> Open(const std::string& path, const sJournal& header);
  ~JournalRecorder() override;
  JournalRecorder(const JournalRecorder&) = delete;
  JournalRecorder& operator=(const JournalRecorder&) = delete;

  // The frame the inputs that follow belong to.
  void SetFrame(uint64_t frame);
  void AddDigest(uint64_t frame, uint64_t value);
  // The run is about to write its stored progress: the journal reaches the file first, with the
  // frame, so that a killed run's journal always covers every write it made.
  void BeforeStoreWrite();
  // Writes the end mark and everything held back.
  void End(uint64_t frame);
  // A write failed (reported once on stderr); nothing more is written.
  bool Failed() const { return m_failed; }

  void onTouch(Phase phase, const engine::Touch& touch) override;
  void onKey(bool pressed, int keyCode) override;

 private:
  JournalRecorder(std::FILE* file, std::string path);
  void Append(const std::string& line);
  void Flush();

  std::FILE* m_file;
  std::string m_path;
  std::string m_pending;
  uint64_t m_frame = 0;
  uint64_t m_flushedAt = 0;
  // The last frame whose store writes the journal holds, plus one; 0 for none.
  uint64_t m_writesMarked = 0;
  bool m_failed = false;
};
