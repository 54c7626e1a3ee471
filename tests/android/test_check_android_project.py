"""The Android name check against the mismatches it exists for, each planted in a copy of the
repository's own files: the copy as it is must pass, and each planted fault must fail with a line
that names it."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPO / "tests/android/check_android_project.py"
COPIED = ["CMakeLists.txt", "java", "android", "platform/internal", "host"]

BRIDGE_JAVA = "java/games/zelto/bridge/NativeBridge.java"
TRANSPORT_CPP = "platform/internal/JniHostTransport.cpp"
HOST_STUB = "android/app/src/main/java/games/orvo/android/OrvoManager.java"
ACTIVITY = "android/app/src/main/java/games/zelto/ZeltoActivity.java"
MANIFEST = "android/app/src/main/AndroidManifest.xml"

# (what is planted, file, text replaced, replacement, a fragment the failure must print)
PLANTED = [
    ("native method renamed in Java", BRIDGE_JAVA,
     "void sendMessage(", "void postMessage(", "NativeBridge.postMessage"),
    ("native method's argument type changed in Java", BRIDGE_JAVA,
     "String handler, String data", "String handler, int data", "Java declares (Ljava/lang/String;Ljava/lang/String;I)V"),
    ("native method no longer static", BRIDGE_JAVA,
     "public static native", "public native", "an instance method"),
    ("bound class's package misspelt in C++", TRANSPORT_CPP,
     '"games.zelto.bridge.NativeBridge"', '"games.zelto.bridges.NativeBridge"', "games.zelto.bridges.NativeBridge.sendMessage"),
    ("registered signature wrong in C++", TRANSPORT_CPP,
     '"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"', '"(Ljava/lang/String;Ljava/lang/String;)V"',
     "binds (Ljava/lang/String;Ljava/lang/String;)V"),
    ("bound function's parameter of another type", TRANSPORT_CPP,
     "jstring handler, jstring data)", "jstring handler, jint data)", "takes parameters for (Ljava/lang/String;Ljava/lang/String;I)V"),
    ("exported binding of a class no Java source has", "platform/internal/AndroidLog.cpp",
     "#endif", 'extern "C" JNIEXPORT void JNICALL Java_games_zelto_bridge_Native_1Bridge_sendMessage(\n'
     "    JNIEnv*, jclass, jstring, jstring, jstring) {}\n#endif", "binds games.zelto.bridge.Native_Bridge.sendMessage"),
    ("host method renamed in the app", HOST_STUB,
     "public boolean getConnected()", "public boolean GetConnected()", "calls getConnected()Z"),
    ("host method's argument widened in the app", HOST_STUB,
     "public void Vibrate(int ms)", "public void Vibrate(long ms)", "calls Vibrate(I)V"),
    ("host method's result dropped in the app", HOST_STUB,
     "public String GetSafeArea()", "public void GetSafeArea()", "calls GetSafeArea()Ljava/lang/String;"),
    ("host method made static in the app", HOST_STUB,
     "public void ShowInterstitial()", "public static void ShowInterstitial()", "calls ShowInterstitial()V"),
    ("host class needs constructor arguments", HOST_STUB,
     "public OrvoManager() {", "public OrvoManager(String tag) {", "no public constructor without arguments"),
    ("message to a handler the game lacks", HOST_STUB,
     '"OnRewardedClosed"', '"OnRewardClosed"', "sends AdManager.OnRewardClosed"),
    ("game calls a method the app lacks", "host/OrvoManager.cpp",
     'HostBridge::Call(host, "ShowBanner")', 'HostBridge::Call(host, "ShowBanners")', "calls ShowBanners()V"),
    ("game's host class renamed", "host/OrvoManager.cpp",
     '"games.orvo.android.OrvoManager"', '"games.orvo.OrvoManager"', "games/orvo/OrvoManager.java: missing"),
    ("activity loads another library last", ACTIVITY,
     '"SDL2_mixer", "zelto"}', '"zelto", "SDL2_mixer"}', "which must be the game's library zelto"),
    ("game's library renamed in CMake", "CMakeLists.txt",
     "add_library(zelto SHARED", "add_library(game SHARED", "the game's library game"),
    ("manifest names another activity", MANIFEST,
     'android:name=".ZeltoActivity"', 'android:name=".GameActivity"', "games/zelto/GameActivity.java: missing"),
    ("manifest lets the game turn", MANIFEST,
     'android:screenOrientation="portrait"', 'android:screenOrientation="sensor"', "not held in portrait"),
    ("manifest not well-formed", MANIFEST,
     "</application>", "</applicaton>", "not well-formed XML"),
    ("manifest names an icon that is not there", MANIFEST,
     'android:icon="@drawable/ic_launcher"', 'android:icon="@drawable/icon"', "@drawable/icon, which no resource defines"),
    ("manifest names a theme that is not there", "android/app/src/main/res/values/themes.xml",
     'name="Theme.Zelto"', 'name="Theme.Game"', "@style/Theme.Zelto, which no resource defines"),
    ("resource file not well-formed", "android/app/src/main/res/values/strings.xml",
     "</resources>", "</resource>", "strings.xml: not well-formed XML"),
    ("app id not the review page's", "android/app/build.gradle",
     "applicationId 'games.zelto'", "applicationId 'games.zelto.app'", "applicationId games.zelto.app"),
    ("16 KB page alignment dropped", "android/NativeLibraries.cmake",
     "-Wl,-z,max-page-size=16384", "-Wl,-z,max-page-size=4096", "16 KB pages"),
]


class AndroidProjectCheck(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="android-check-"))
        self.addCleanup(shutil.rmtree, self.root)
        for relative in COPIED:
            source = REPO / relative
            if source.is_dir():
                shutil.copytree(source, self.root / relative, ignore=shutil.ignore_patterns(".cxx", ".gradle", "build"))
            else:
                (self.root / relative).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(source, self.root / relative)

    def run_check(self):
        return subprocess.run([sys.executable, str(CHECK), "--root", str(self.root)],
                              capture_output=True, text=True, check=False)

    def test_the_repository_as_it_is_agrees(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_mismatch_fails_and_is_named(self):
        for what, relative, old, new, expected in PLANTED:
            with self.subTest(what):
                path = self.root / relative
                original = path.read_text(encoding="utf-8")
                self.assertIn(old, original, f"{relative} no longer holds the text this case plants a fault in")
                path.write_text(original.replace(old, new, 1), encoding="utf-8")
                try:
                    result = self.run_check()
                finally:
                    path.write_text(original, encoding="utf-8")
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(expected, result.stdout)


if __name__ == "__main__":
    unittest.main()
