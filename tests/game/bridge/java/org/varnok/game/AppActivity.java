package org.varnok.game;

/** The app's main activity as the game's JNI tests need it: counts offers, answers quits. */
public final class AppActivity {
  private static volatile int offers;
  private static volatile int lastCode = -1;

  private AppActivity() {}

  public static void OpenAd(int code) {
    offers++;
    lastCode = code;
  }

  /** The player answers "yes" on a thread of the activity's own. */
  public static void Quit(int code) {
    lastCode = code;
    new Thread(() -> onQuitResult(true), "quit-dialog").start();
  }

  public static int offers() {
    return offers;
  }

  public static int lastCode() {
    return lastCode;
  }

  public static native void onQuitResult(boolean answer);
}
