package org.varnok.test;

/** The static methods and native entry points that the JNI bridge tests call. */
public final class BridgeProbe {
  private static volatile int touches;
  private static volatile int remembered;

  private BridgeProbe() {}

  public static boolean yes() {
    return true;
  }

  public static boolean no() {
    return false;
  }

  public static boolean fail() {
    throw new IllegalStateException("thrown on purpose");
  }

  public static synchronized void touch() {
    touches++;
  }

  public static int touches() {
    return touches;
  }

  public static void remember(int value) {
    remembered = value;
  }

  public static int remembered() {
    return remembered;
  }

  public static native void onAnswer(int code);

  public static native void onOther(int code);

  public static native void onDone(boolean watched);

  public static void notNative(int code) {}

  /** Answers onDone(code != 0) from a thread of its own. */
  public static void doneFromThread(int code) {
    new Thread(() -> onDone(code != 0), "probe-done").start();
  }

  /** Answers from a thread of its own, as an SDK's callback does: onAnswer(code), onOther(-code). */
  public static void answerFromThread(int code) {
    answering(code).start();
  }

  /** As answerFromThread, but returns once both answers have been given. */
  public static void answerFromThreadAndJoin(int code) throws InterruptedException {
    Thread thread = answering(code);
    thread.start();
    thread.join();
  }

  private static Thread answering(int code) {
    return new Thread(
        () -> {
          onAnswer(code);
          onOther(-code);
        },
        "probe-answer");
  }
}
