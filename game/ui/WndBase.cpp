/*
 * The common ground of the windows: a grey layer with the loaded layout above it, visibility on
 * show and hide, and helpers for clicks, texts, scrolling, pulses and pausing the battle. A
 * derived init calls this init first and then looks its widgets up under m_root. Lookups that find
 * nothing give null, and the helpers that take a node pointer accept null, so a layout lacking a
 * widget loses that part only.
 */
#include "ui/WndBase.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/Utils.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"

std::function<engine::Node*()> WndBase::s_battleSceneHook;

bool WndBase::init(const std::string& layout, int greyAlpha) {
  m_id = 0;
  // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
  const auto alpha = static_cast<uint8_t>(std::clamp(greyAlpha, 0, 255));
  m_greyLayer = engine::LayerColor::create({0, 0, 0, alpha}, {s_fGreySize, s_fGreySize});
  if (!m_greyLayer) return false;
  m_greyLayer->setPosition(0, 0);
  m_greyLayer->setVisible(false);
  // Added before the layout, so it is drawn beneath it.
  addChild(m_greyLayer);
  m_greyVisible = false;
  // A window without a layout is the grey layer alone, and m_root stays null.
  if (layout.empty()) return true;

  m_root = engine::LayoutLoader::load(layout);
  // A layout that fails to load is replaced by an empty widget, so the window still opens and its
  // lookups find nothing.
  if (!m_root) m_root = engine::Widget::create();
  if (!m_root) return false;
  m_root->applyLayout(engine::Core::instance().visibleSize());
  addChild(m_root);
  return true;
}

WndBase::~WndBase() {
  // The listeners are not tied to the window in the dispatcher, and their callbacks may capture
  // it, so they must be removed before it is gone.
  engine::EventDispatcher& events = engine::Core::instance().events();
  for (const engine::RefPtr<engine::EventListener>& listener : m_listeners) {
    events.removeListener(listener.get());
  }
}

void WndBase::SetGreyLayerVisible(bool visible) {
  if (visible == m_greyVisible) return;
  m_greyVisible = visible;
  if (m_greyLayer) m_greyLayer->setVisible(visible);
}

void WndBase::OnShow() {
  setVisible(true);
}

void WndBase::OnHide() {
  setVisible(false);
}

engine::Node* WndBase::GetWidgetByName(engine::Node* root, const std::string& name) {
  return engine::findByName(root, name);
}

void WndBase::SetBattleSceneHook(std::function<engine::Node*()> hook) {
  s_battleSceneHook = std::move(hook);
}

void WndBase::AddCustomEventListener(const std::string& name, std::function<void(void*)> callback) {
  engine::RefPtr<engine::CustomListener> listener =
      engine::CustomListener::create(name, std::move(callback));
  // A fixed priority rather than the window as owner: a detached window keeps hearing.
  engine::Core::instance().events().addListener(listener, 1);
  m_listeners.emplace_back(std::move(listener));
}

void WndBase::HookClick(engine::Node* node, std::function<void()> onClick) {
  // The cast also gives null for a null node, so callers can pass a lookup's result unchecked.
  auto* widget = dynamic_cast<engine::Widget*>(node);
  if (widget == nullptr) return;
  widget->setTouchCallback(
      [onClick = std::move(onClick)](engine::Widget& /*widget*/, engine::TouchPhase phase) {
        // Only a touch that ends on the widget counts as a click; other phases are ignored. The
        // sound is started before the handler, which may close the window.
        if (phase != engine::TouchPhase::Ended) return;
        SoundManager::GetInstance()->PlayEffect(s_nClickSound);
        onClick();
      });
}

void WndBase::ShowString(engine::Node* root, const std::string& name, const std::string& key) {
  engine::Node* node = GetWidgetByName(root, name);
  const std::string& text = DataCenter::GetInstance()->GetStringResInfo(key);
  // Texts and buttons take their string through different calls; a missing node or another kind is
  // left alone.
  if (auto* label = dynamic_cast<engine::Text*>(node)) {
    label->setString(text);
  } else if (auto* button = dynamic_cast<engine::Button*>(node)) {
    button->setTitleText(text);
  }
}

void WndBase::ScrollToCentre(engine::ScrollView& view, const engine::Node& node) {
  // Back to the start first, so the position measured below is the node's offset in the unscrolled
  // content.
  view.jumpToPercentHorizontal(0);
  const float viewWidth = view.contentSize().width;
  const float range = view.innerContainerSize().width - viewWidth;
  // Content that fits needs no scrolling, and the division below never sees a zero range.
  if (range <= 0) return;
  const engine::Size size = node.contentSize();
  const engine::Vec2 anchor(node.anchorPoint().x * size.width, node.anchorPoint().y * size.height);
  // Measured from the view's own left edge, so a view that does not start at the screen's left
  // edge centres as well.
  const float x = view.convertToNodeSpace(node.convertToWorldSpace(anchor)).x;
  // With a view 400 wide and content 1200 wide the range is 800: a node at x 600 gives (600 - 200)
  // / 800, so 50 percent. One at x 100 gives -12.5, which is clamped to 0, as nodes near either
  // end cannot be centred.
  view.jumpToPercentHorizontal(std::clamp((x - viewWidth * 0.5f) / range * 100, 0.0f, 100.0f));
}

ParticleBase* WndBase::AttachUpgradeFlag(engine::Node* parent, engine::Vec2 point, float scale) {
  if (parent == nullptr) return nullptr;
  engine::RefPtr<ParticleBase> flag = ParticleManager::GetInstance()->CreateParticle("UpgradeFlag");
  if (!flag) return nullptr;
  flag->setScale(scale);
  flag->setPosition(point);
  parent->addChild(flag);
  // Non-owning: the parent holds the flag, so the pointer is good only while the flag stays
  // attached.
  return flag.get();
}

void WndBase::Pulse(engine::Node* node, float scale, float seconds, bool forever, int tag) {
  if (node == nullptr) return;
  // An unfinished pulse with this tag is dropped and its scale undone, so pulses neither pile up
  // nor start from a half-grown node.
  node->stopActionsByTag(tag);
  node->setScale(1.0f);
  std::unique_ptr<engine::Action> pulse = engine::Sequence::create(
      engine::ScaleTo::create(seconds, scale), engine::ScaleTo::create(seconds, 1.0f));
  if (forever) pulse = engine::RepeatForever::create(std::move(pulse));
  // The tag goes on the outermost action, the one the node runs; with `forever` that is the
  // repeat, not the sequence inside it.
  if (engine::Action* running = node->runAction(std::move(pulse))) running->setTag(tag);
}

void WndBase::PauseBattleScene() {
  // This window is passed as the exception, so it stays live while the rest of the scene is held.
  PauseNode(RunningBattleScene(), this);
}

void WndBase::ResumeBattleScene() {
  ResumeNode(RunningBattleScene());
}

engine::Node* WndBase::RunningBattleScene() {
  if (!s_battleSceneHook) return nullptr;
  engine::Node* battle = s_battleSceneHook();
  // The hook may name a battle scene that is not the one running; pausing and resuming then get
  // null.
  const bool running = battle != nullptr && battle == engine::Core::instance().runningScene();
  return running ? battle : nullptr;
}
