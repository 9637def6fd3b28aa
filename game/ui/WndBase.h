// ui: WndBase, the base of every window: a node with a hidden dimming layer, the tree loaded from
// the window's layout file, the id the window manager gives it, and the custom-event listeners
// the window registers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

class ParticleBase;

class WndBase : public engine::Node {
 public:
  // What WndBase itself answers from GetWndType(): no window class has it.
  static constexpr int s_nWndType = 16;
  // The alpha every window gives its dimming layer.
  static constexpr int s_nGreyAlpha = 160;
  // The dimming layer's side in design units, enough to cover any screen from the window's origin.
  static constexpr float s_fGreySize = 1800;
  // The sound effect every button plays first.
  static constexpr int s_nClickSound = 1;

  // Window classes override the parameterless set-up, which calls init(layout, greyAlpha).
  using engine::Node::init;
  // Adds the hidden dimming layer (black at greyAlpha, clamped to 0-255) as the first child,
  // then the layout's tree sized to the visible area as the second. An empty path loads nothing.
  // A layout that is missing or cannot be read still gives a window (the engine's loader logs
  // why, naming the file): its root is an empty widget of the visible size, so that every
  // window type keeps its window and its id. False only when the engine cannot make a node.
  bool init(const std::string& layout, int greyAlpha);

  virtual void SetWndID(int id) { m_id = id; }
  // Shows or hides the dimming layer when the value changes.
  virtual void SetGreyLayerVisible(bool visible);
  virtual int GetWndID() const { return m_id; }
  virtual int GetWndType() const { return s_nWndType; }
  // Makes the window visible; window classes extend it.
  virtual void OnShow();
  // Makes the window invisible; it stays attached.
  virtual void OnHide();
  // Called each time the window is attached to a canvas.
  virtual void OnEnterScene() {}
  virtual void OnMsg(const std::string& /*name*/, int /*a*/, int /*b*/) {}

  bool IsGreyLayerVisible() const { return m_greyVisible; }

  // The image files the window was built without pixels of (see engine::TextureCache::Deferral):
  // a window made long before its first show decodes them only then.
  void SetPendingArt(std::vector<std::string> files) { m_pendingArt = std::move(files); }
  // Those files, until TakePendingArt() hands them over for decoding.
  const std::vector<std::string>& GetPendingArt() const { return m_pendingArt; }
  std::vector<std::string> TakePendingArt() { return std::move(m_pendingArt); }

  // Depth first in child order, root itself first: the first node named `name`; null when
  // none is (or root is null). Non-owning.
  static engine::Node* GetWidgetByName(engine::Node* root, const std::string& name);
  // GetWidgetByName when the node found is of that kind; null otherwise.
  template <typename Kind>
  static Kind* FindWidget(engine::Node* root, const std::string& name) {
    return dynamic_cast<Kind*>(GetWidgetByName(root, name));
  }

  // Tells the windows that pause a battle which node is the battle scene (null when there is
  // none); the battle scene installs it. An empty hook means no battle is ever paused.
  static void SetBattleSceneHook(std::function<engine::Node*()> hook);

 protected:
  WndBase() = default;
  ~WndBase() override;

  // Registers a listener of the custom event `name` with the engine's dispatcher. It hears the
  // event whether or not the window is attached, until the window is destroyed.
  void AddCustomEventListener(const std::string& name, std::function<void(void*)> callback);

  // Hooks a widget found in the layout: at the end of a touch on it, the click sound (effect
  // 1), then `onClick`. Other phases do nothing. Nothing for null or a node that is no widget.
  static void HookClick(engine::Node* node, std::function<void()> onClick);

  // The string-table text of `key` (empty for a missing key) as the string of the text, or
  // the title of the button, named `name` below root. Nothing when there is neither.
  static void ShowString(engine::Node* root, const std::string& name, const std::string& key);

  // Scrolls the view sideways so that the node's anchor comes to the view's middle, as far as
  // the content reaches; nothing when the content is no wider than the view.
  static void ScrollToCentre(engine::ScrollView& view, const engine::Node& node);

  // A new "UpgradeFlag" effect added to the parent at the point and scale; null (nothing added)
  // when the parent is null or the effect cannot be built. The parent owns it.
  static ParticleBase* AttachUpgradeFlag(engine::Node* parent, engine::Vec2 point, float scale);

  // Scales the node to `scale` and back to 1, `seconds` each way, once or forever, as an action
  // tagged `tag`; a pulse still running under the tag is stopped first. Nothing for null.
  static void Pulse(engine::Node* node, float scale, float seconds, bool forever, int tag);

  // For the windows shown over a battle: pause the battle scene's whole tree except this
  // window's subtree, and resume all of it. Both act only while the battle scene is the running
  // scene.
  void PauseBattleScene();
  void ResumeBattleScene();

  // Non-null once init(layout, ...) ran with a layout path.
  engine::RefPtr<engine::Widget> m_root;

 private:
  static engine::Node* RunningBattleScene();

  static std::function<engine::Node*()> s_battleSceneHook;

  int m_id = 0;
  engine::RefPtr<engine::LayerColor> m_greyLayer;
  bool m_greyVisible = false;
  std::vector<engine::RefPtr<engine::EventListener>> m_listeners;
  std::vector<std::string> m_pendingArt;
};
