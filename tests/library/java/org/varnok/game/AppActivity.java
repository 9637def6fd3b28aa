package org.varnok.game;

import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * The main activity's stand-in: loads libvarnok.so as an activity does, drives the frames from
 * its own thread as a phone's render thread would, and touches the menu's windows. Its static
 * methods are the ones the game calls; they record each call. Run with the game's assets folder
 * as the one argument; exits with 0 when every check held, 1 with the failed checks listed.
 */
public final class AppActivity {
  static final List<Integer> openAdCalls = new ArrayList<>();
  static final List<Integer> quitCalls = new ArrayList<>();

  private static final List<String> failures = new ArrayList<>();

  // Touch phases and the frame: the frame is the design area, 720 x 480 pixels, y down.
  private static final int DOWN = 0;
  private static final int UP = 2;
  // Where UI/AdWnd.csb and UI/ExitWnd.csb place the buttons (the pictures centred, the buttons
  // placed from the pictures' lower left corners), as frame pixels.
  private static final float[] OFFER_CONFIRM = {360, 350};
  private static final float[] OFFER_CLOSE = {570, 110};
  private static final float[] EXIT_CONFIRM = {266, 310};
  // Start-up reaches the menu within a few frames; windows answer a tap in the next frame.
  private static final int START_FRAMES = 30;
  private static final int SETTLE_FRAMES = 5;

  private AppActivity() {}

  public static void OpenAd(int which) {
    openAdCalls.add(which);
  }

  public static void Quit(int which) {
    quitCalls.add(which);
  }

  static native boolean nativeSetConfigPort(int port);

  static native boolean nativeStart(String assets, String dataDir);

  static native boolean nativeStep(int frames);

  static native void nativeTouch(int phase, float x, float y);

  static native void nativeBack();

  static native void nativePause();

  static native void nativeResume();

  public static native void onQuitResult(boolean answer);

  private static void check(boolean holds, String what) {
    if (!holds) failures.add(what);
  }

  private static void tap(float[] at) {
    nativeTouch(DOWN, at[0], at[1]);
    nativeTouch(UP, at[0], at[1]);
  }

  public static void main(String[] args) throws IOException {
    if (args.length != 1) {
      System.err.println("usage: AppActivity ASSETS_DIR");
      System.exit(2);
    }
    Path data = Files.createTempDirectory("varnok-activity");
    // A loopback port bound and never listening refuses every connection while the run lasts:
    // the remote configuration is asked there, never of whatever listens on the shipped port.
    try (Socket closedPort = new Socket()) {
      closedPort.bind(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0));
      run(args[0], data, closedPort.getLocalPort());
    } finally {
      try (Stream<Path> files = Files.walk(data)) {
        files.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
      }
    }
    if (!failures.isEmpty()) {
      failures.forEach(failure -> System.err.println("AppActivity: " + failure));
      System.exit(1);
    }
    System.out.println("AppActivity: every check held");
  }

  private static void run(String assets, Path data, int configPort) {
    System.loadLibrary("varnok");

    // Found by their exported names: nothing was bound yet. Answers nobody waits for are dropped.
    onQuitResult(true);
    AdManager.onPlayVideoResult(true);
    check(!nativeStep(1), "a frame ran before the start");

    check(!nativeSetConfigPort(0), "took configuration port 0");
    check(!nativeSetConfigPort(65536), "took configuration port 65536");
    check(nativeSetConfigPort(configPort), "refused configuration port " + configPort);
    check(!nativeStart(assets, ""), "started without a data folder");
    check(nativeStart(assets, data.toString()), "start-up failed");
    check(!nativeStart(assets, data.toString()), "started twice");
    check(!nativeSetConfigPort(configPort), "took a configuration port after the start");
    check(nativeStep(START_FRAMES), "the application ended during start-up");
    check(Files.exists(data.resolve("settings.db")), "no settings database in the data folder");
    check(!nativeStep(-1), "a negative frame count was taken");

    // The menu opens with the offer: its confirm button calls the activity's OpenAd with 0.
    tap(OFFER_CONFIRM);
    check(nativeStep(SETTLE_FRAMES), "the application ended after the offer");
    check(openAdCalls.equals(List.of(0)), "OpenAd calls were " + openAdCalls + ", not [0]");

    // In the background no frame runs; back in front the game goes on.
    nativePause();
    nativeResume();
    check(nativeStep(SETTLE_FRAMES), "the application ended after pause and resume");

    // Quit answers after start-up reach the game's bound handler, which has no quit pending.
    onQuitResult(false);
    AdManager.onPlayVideoResult(false);
    check(nativeStep(SETTLE_FRAMES), "a late answer ended the application");

    // Back shows the offer again, now closing into the exit window, whose confirm ends the game.
    nativeBack();
    check(nativeStep(SETTLE_FRAMES), "the back key ended the application");
    tap(OFFER_CLOSE);
    check(nativeStep(SETTLE_FRAMES), "closing the offer ended the application");
    tap(EXIT_CONFIRM);
    check(!nativeStep(SETTLE_FRAMES), "the exit window's confirm did not end the application");
    check(openAdCalls.size() == 1, "OpenAd calls at the end were " + openAdCalls + ", not one");
    check(quitCalls.isEmpty(), "Quit was called: " + quitCalls);
    check(AdManager.playCalls == 0, "a video was started");
  }
}
