// autoplay: BattleBot, the built-in player's battle strategy. It sees what a player sees (the
// HUD's cards, price, money and item counts, the unit positions and their marks, where the
// enemies and coins are, which fighters show the reload sign) and acts only by touching the
// screen: fill the open lanes front to back with the dearest card the money allows, reload empty
// fighters, sweep up coins, and fire an item when an enemy nears the left edge. While the first
// battles' guide shows a tip, it touches the spot the tip points at, as a new player does.
#pragma once

#include <vector>

#include "autoplay/TouchPad.h"
#include "engine/base/Math.h"

class BattleWnd;
class GameScene;

class BattleBot {
 public:
  // A person's pace: one touch every this many frames at most.
  static constexpr int s_nFramesPerTouch = 6;
  // An enemy this close to the left edge (design units) calls for an item.
  static constexpr float s_fDangerX = 160;
  // Seconds between two items.
  static constexpr float s_fItemPause = 2.0f;

  // An idle bot never touches anything.
  explicit BattleBot(bool idle = false) : m_idle(idle) {}

  // One frame of the battle on screen.
  void Play(GameScene& battle, BattleWnd& hud);
  int GetItemsUsed() const { return m_itemsUsed; }

 private:
  // A lesson of the guide waits for a touch on its tip's spot.
  bool FollowGuide();
  bool PlaceSelected(BattleWnd& hud);
  bool ReloadEmpty(BattleWnd& hud);
  bool FireItem(GameScene& battle, BattleWnd& hud);
  bool SweepCoins(GameScene& battle, BattleWnd& hud);
  bool SelectCard(BattleWnd& hud);

  bool m_idle;
  TouchPad m_finger;
  int m_frame = 0;
  float m_itemWait = 0.0f;
  // Seconds before trying a card again after the positions were all taken.
  float m_fullWait = 0.0f;
  int m_itemsUsed = 0;
};
