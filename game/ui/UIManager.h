// ui: UIManager, the one keeper of the game's windows: it creates one window per type, attaches
// windows to the current scene's canvas to show them, hides them, passes them named messages,
// and shows short floating notices.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/WndBase.h"

class UIManager {
 public:
  // The floating notice: where it appears and rises to (y, in design units) and its timing.
  static constexpr float s_fFloatStartY = 140;
  static constexpr float s_fFloatEndY = 220;
  static constexpr float s_fFloatWait = 0.8f;
  static constexpr float s_fFloatRise = 0.5f;
  static constexpr float s_fFloatFade = 0.3f;
  static constexpr const char* s_szFloatFont = "simhei.ttf";
  static constexpr float s_fFloatFontSize = 20;

  // The process-wide manager: no canvas, no windows, no id given out yet.
  static UIManager* GetInstance();
  // Test hook: replaces the manager by a fresh one, releasing its windows and its canvas.
  static void ResetForTest();

  // Where windows and notices are attached from now on; null for nowhere. The manager holds a
  // reference, so a canvas whose scene has gone stays valid until the next scene sets its own.
  void SetCanvas(engine::Node* canvas);
  engine::Node* GetCanvas() const { return m_canvas.get(); }

  // Creates the type's window ahead of time and keeps it, neither attached nor shown. Nothing
  // for a type without a window, when creation fails, or when the type has its window already
  // (each type has at most one). The window's pictures that are not in the texture cache yet
  // are not decoded until its first show.
  void PreloadWnd(int type);
  // Shows the windows of the type attached to the canvas (the first one's id), or else attaches
  // the type's window, creating it on its first show, and shows it (its id). -1 without a canvas
  // or when the type has no window or it cannot be made. A preloaded window's pictures are
  // decoded as it is first attached; the battle HUD's first show also decodes those of the
  // windows that open over a battle (pause, result, unlock), so that no picture is decoded in
  // the middle of a battle.
  int ShowWndByType(int type);
  // OnHide() on every window of the type attached to the canvas.
  void HideWndByType(int type);
  // OnHide() on the first window attached to the canvas with that id.
  void HideWndByID(int id);
  // OnMsg() on every window of the type attached to the canvas, hidden ones included; a window
  // that is not attached there gets nothing.
  void OnMsgByType(int type, const std::string& name, int a, int b);
  // The type's window exists, is visible and has a parent.
  bool IsWndVisible(int type) const;

  // Shows the string-table text of the key (empty for a missing key) in green at the bottom
  // centre of the canvas; it waits, rises, fades out and removes itself. Nothing without a
  // canvas or when the notice's font cannot be loaded.
  void FloatMessage(const std::string& key);

 private:
  UIManager() = default;
  // Gives a new window the next id and keeps it under its type.
  void Keep(const engine::RefPtr<WndBase>& wnd);
  // Decodes, in one batch on worker threads, the pictures that the kept windows of the types
  // were built without.
  void LoadPendingArt(const std::vector<int>& types);

  static std::unique_ptr<UIManager> s_pInstance;

  int m_idCounter = 0;
  engine::RefPtr<engine::Node> m_canvas;
  std::map<int, engine::RefPtr<WndBase>> m_windows;
};
