package org.varnok.game;

/** The app's ad manager as the game's JNI tests need it: a ready video, answered twice. */
public final class AdManager {
  private static volatile int plays;

  private AdManager() {}

  public static boolean canPlayVideoAd() {
    return true;
  }

  /** Answers from a thread of its own, as an ad service does: watched, then a stray "skipped". */
  public static void playVideoAd() {
    plays++;
    new Thread(
            () -> {
              onPlayVideoResult(true);
              onPlayVideoResult(false);
            },
            "ad-service")
        .start();
  }

  public static int plays() {
    return plays;
  }

  public static native void onPlayVideoResult(boolean watched);
}
