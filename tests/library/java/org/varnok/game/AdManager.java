package org.varnok.game;

/** The ad-manager stand-in: no video is ever ready. Counts what the game asks. */
public final class AdManager {
  static int canPlayCalls = 0;
  static int playCalls = 0;

  private AdManager() {}

  public static boolean canPlayVideoAd() {
    ++canPlayCalls;
    return false;
  }

  public static void playVideoAd() {
    ++playCalls;
  }

  public static native void onPlayVideoResult(boolean watched);
}
