#!/usr/bin/env python3
"""Checks that the Android app and the game's C++ agree on the names they find each other by.

Nothing Android is built or run on the machines the game is developed on, so a misspelt JNI name,
a changed signature or a renamed library would first show on a phone, as a crash at start or a host
call that silently does nothing. This reads both sides and fails, with each mismatch on a line, when:
  - a native method of the app's Java has no C++ binding of the same class, name and signature, or a
    binding (a Java_... function or a RegisterNatives entry) has no such Java declaration, or the
    bound C++ function's parameters are not the ones that signature passes;
  - a host call the game makes (host/*.cpp) finds no public method of that name and signature on the
    app's host class, or that class has no constructor without arguments;
  - a message the app's host class sends names an object or handler the game does not receive;
  - the activity is not the manifest's, does not load the game's library last, or the game's library
    is not the one CMake builds; the app id is not the one the review page names; the manifest does
    not keep the game upright, or names a resource that is not there, or a resource file is not
    well-formed XML; the game's library is not linked for 16 KB pages.

Usage: check_android_project.py [--root REPO]   (exit 0: all agree; 1: mismatches, printed)
"""

import argparse
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

ANDROID_NS = "{http://schemas.android.com/apk/res/android}"

JAVA_TYPES = {"void": "V", "boolean": "Z", "byte": "B", "char": "C", "short": "S", "int": "I",
              "long": "J", "float": "F", "double": "D", "String": "Ljava/lang/String;"}
C_TYPES = {"void": "V", "jboolean": "Z", "jbyte": "B", "jchar": "C", "jshort": "S", "jint": "I",
           "jlong": "J", "jfloat": "F", "jdouble": "D", "jstring": "Ljava/lang/String;"}


def java_signature(params, returns):
    def one(java_type):
        java_type = java_type.strip()
        if java_type.endswith("[]"):
            return "[" + one(java_type[:-2])
        return JAVA_TYPES.get(java_type, "L" + java_type.replace(".", "/") + ";")

    types = [p.rsplit(None, 1)[0] for p in split_params(params)]
    return "(" + "".join(one(t) for t in types) + ")" + one(returns)


def split_params(params):
    params = re.sub(r"\bfinal\s+", "", params.strip())
    return [p.strip() for p in params.split(",")] if params else []


def without_comments(text):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)


class Project:
    def __init__(self, root):
        self.root = root
        self.problems = []

    def read(self, relative):
        path = self.root / relative
        if not path.is_file():
            self.problems.append(f"{relative}: missing")
            return ""
        return path.read_text(encoding="utf-8")

    def java_sources(self):
        for folder in ("java", "android/app/src/main/java"):
            yield from sorted((self.root / folder).rglob("*.java"))

    def java_class_file(self, class_name):
        return "android/app/src/main/java/" + class_name.replace(".", "/") + ".java"


# --- Native methods: the app's Java declarations against the C++ bindings ---------------------------

def java_natives(project):
    natives = {}
    for path in project.java_sources():
        text = without_comments(path.read_text(encoding="utf-8"))
        package = re.search(r"^\s*package\s+([\w.]+)\s*;", text, re.M)
        class_name = (package.group(1) + "." if package else "") + path.stem
        for m in re.finditer(r"((?:\b\w+\s+)*?)native\s+([\w.\[\]]+)\s+(\w+)\s*\(([^)]*)\)\s*;", text):
            is_static = "static" in m.group(1).split()
            natives[(class_name, m.group(3))] = (java_signature(m.group(4), m.group(2)), is_static)
    return natives


def demangle_jni(mangled):
    """Java_games_zelto_bridge_NativeBridge_sendMessage -> (games.zelto.bridge.NativeBridge, sendMessage)."""
    parts, current, i = [], "", 0
    while i < len(mangled):
        if mangled.startswith("_1", i):
            current, i = current + "_", i + 2
        elif mangled.startswith("_0", i) and i + 6 <= len(mangled):
            current, i = current + chr(int(mangled[i + 2:i + 6], 16)), i + 6
        elif mangled[i] == "_":
            parts.append(current)
            current, i = "", i + 1
        else:
            current, i = current + mangled[i], i + 1
    parts.append(current)
    return ".".join(parts[:-1]), parts[-1]


def c_function_signature(return_type, params):
    """The JNI signature a C function's own parameters stand for, and whether it takes a jclass."""
    # A parameter's type is all but its name, which may be left out: "JNIEnv* env", "jclass".
    types = []
    for param in split_params(params):
        named = re.fullmatch(r"(.*?[\s*&])\s*\w+", param)
        types.append((named.group(1) if named else param).replace(" ", ""))
    if len(types) < 2 or types[0] != "JNIEnv*":
        return None, None
    try:
        signature = "(" + "".join(C_TYPES[t] for t in types[2:]) + ")" + C_TYPES[return_type]
    except KeyError:
        return None, None
    return signature, types[1] == "jclass"


def cpp_bindings(project):
    bindings = {}
    for path in sorted((project.root / "platform/internal").glob("*.cpp")):
        text = without_comments(path.read_text(encoding="utf-8"))
        relative = path.relative_to(project.root)
        functions = {m.group(2): (m.group(1), m.group(3)) for m in
                     re.finditer(r"(\w+)\s+JNICALL\s+(\w+)\s*\(([^)]*)\)\s*\{", text)}
        for name, (returns, params) in functions.items():
            if name.startswith("Java_"):
                signature, is_static = c_function_signature(returns, params)
                bindings[demangle_jni(name[len("Java_"):])] = (signature, is_static, f"{relative}: {name}", signature)
        tables = re.findall(r"JNINativeMethod\s+\w*\s*\[?\]?\s*(?:=\s*)?\{(.*?)\}\s*;", text, re.S)
        if not tables:
            continue
        bound_class = re.search(r"\bkBridgeClass\s*=\s*\"([\w.]+)\"", text)
        if not bound_class:
            project.problems.append(f"{relative}: registers natives but names no kBridgeClass to bind them on")
            continue
        for table in tables:
            for entry in re.finditer(r"\"(\w+)\"[^\"]*\"([^\"]+)\"[^&]*&\s*(\w+)", table):
                method, signature, function = entry.groups()
                own = functions.get(function)
                own_signature, is_static = c_function_signature(*own) if own else (None, None)
                bindings[(bound_class.group(1), method)] = (signature, is_static, f"{relative}: {function}", own_signature)
    return bindings


def check_natives(project):
    natives = java_natives(project)
    bindings = cpp_bindings(project)
    for (class_name, method), (signature, is_static) in sorted(natives.items()):
        bound = bindings.get((class_name, method))
        if not bound:
            project.problems.append(f"native {class_name}.{method}{signature}: no C++ binding of that class and name")
            continue
        bound_signature, bound_static, where, own_signature = bound
        if bound_signature != signature:
            project.problems.append(f"native {class_name}.{method}: Java declares {signature}, {where} binds {bound_signature}")
        if own_signature != signature:
            project.problems.append(f"native {class_name}.{method}{signature}: {where} takes parameters for {own_signature}")
        if bound_static is not None and bound_static != is_static:
            kind = "a static method (jclass)" if is_static else "an instance method (jobject)"
            project.problems.append(f"native {class_name}.{method}: Java declares {kind}, {where} takes the other")
    for (class_name, method), (_, _, where, _) in sorted(bindings.items()):
        if (class_name, method) not in natives:
            project.problems.append(f"{where} binds {class_name}.{method}, which no Java source declares native")


# --- Host calls: the game's calls against the app's host class ---------------------------------------

def game_host_calls(project):
    """(class name, {(method, signature): where}) of the host calls in host/*.cpp."""
    class_names, calls = set(), {}
    results = {"Call": "V", "CallBool": "Z", "CallString": "Ljava/lang/String;"}
    for path in sorted((project.root / "host").glob("*.cpp")):
        text = without_comments(path.read_text(encoding="utf-8"))
        class_names.update(re.findall(r"HostBridge::CreateObject\(\s*\"([\w.]+)\"\s*\)", text))
        # Each call's arguments are the enclosing function's parameters or literals; a function runs
        # from its header to the next one.
        headers = list(re.finditer(r"^[\w:<>&* ]*\b\w+::\w+\(([^)]*)\)[^;{]*\{", text, re.M))
        for header, following in zip(headers, headers[1:] + [None]):
            body = text[header.end():following.start() if following else len(text)]
            params = {p.rsplit(None, 1)[-1].lstrip("&*"): p for p in split_params(header.group(1))}
            for call in re.finditer(r"HostBridge::(Call|CallBool|CallString)\(\s*[\w.]+\s*,\s*\"(\w+)\"\s*(?:,\s*\{([^}]*)\})?\s*\)",
                                    body):
                kind, method, args = call.groups()
                signature = "("
                for arg in split_params(args or ""):
                    declared = params.get(arg, "")
                    if re.fullmatch(r"-?\d+", arg) or re.match(r"int\b", declared):
                        signature += "I"
                    elif arg.startswith('"') or "string" in declared:
                        signature += "Ljava/lang/String;"
                    else:
                        signature += "?"
                        project.problems.append(f"{path.relative_to(project.root)}: host call {method}: cannot tell the type of {arg}")
                calls[(method, signature + ")" + results[kind])] = str(path.relative_to(project.root))
    return class_names, calls


def java_public_methods(text):
    methods = set()
    for m in re.finditer(r"\bpublic\s+(?!static\b)(?:final\s+)?([\w.\[\]]+)\s+(\w+)\s*\(([^)]*)\)", text):
        methods.add((m.group(2), java_signature(m.group(3), m.group(1))))
    return methods


def game_message_receivers(project):
    receivers = set()
    for path in sorted((project.root / "host").glob("*.cpp")):
        text = without_comments(path.read_text(encoding="utf-8"))
        for name in re.findall(r"SetName\(\"(\w+)\"\)", text):
            receivers.update((name, handler) for handler in re.findall(r"RegisterMessageHandler\(\"(\w+)\"", text))
    return receivers


def check_host_class(project):
    class_names, calls = game_host_calls(project)
    if not class_names:
        project.problems.append("host/*.cpp: no HostBridge::CreateObject of a host class found")
    receivers = game_message_receivers(project)
    for class_name in sorted(class_names):
        relative = project.java_class_file(class_name)
        text = without_comments(project.read(relative))
        if not text:
            continue
        simple = class_name.rsplit(".", 1)[-1]
        constructors = re.findall(rf"\b(public\s+|protected\s+|private\s+)?{simple}\s*\(([^)]*)\)\s*\{{", text)
        if constructors and not any(access.strip() == "public" and not params.strip() for access, params in constructors):
            project.problems.append(f"{relative}: no public constructor without arguments, which the game creates it with")
        methods = java_public_methods(text)
        for (method, signature), where in sorted(calls.items()):
            if (method, signature) not in methods:
                project.problems.append(f"{where} calls {method}{signature} on {class_name}: {relative} has no such public method")
        for obj, handler in re.findall(r"NativeBridge\.sendMessage\(\s*\"(\w+)\"\s*,\s*\"(\w+)\"", text):
            if (obj, handler) not in receivers:
                project.problems.append(f"{relative} sends {obj}.{handler}, which no receiver of the game handles")


# --- The app's package: activity, libraries, app id, orientation, page size --------------------------

def gradle_value(text, key):
    m = re.search(rf"^\s*{key}\s*[= ]\s*['\"]([^'\"]+)['\"]", text, re.M)
    return m.group(1) if m else None


def check_resources(project, manifest_text):
    """Every resource file is well-formed XML, and every resource the manifest names is defined in
    the folders without qualifiers, which a device that matches no qualifier falls back on."""
    res = project.root / "android/app/src/main/res"
    defined = set()
    for path in sorted(res.rglob("*.xml")):
        relative = path.relative_to(project.root)
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            project.problems.append(f"{relative}: not well-formed XML: {error}")
            continue
        kind = path.parent.name
        if "-" in kind:
            continue
        if kind == "values":
            defined.update((element.tag, element.get("name")) for element in root)
        else:
            defined.add((kind, path.stem))
    for kind, name in sorted(set(re.findall(r"\"@(string|style|drawable|mipmap)/([\w.]+)\"", manifest_text))):
        if (kind, name) not in defined:
            project.problems.append(f"AndroidManifest.xml names @{kind}/{name}, which no resource defines")


def check_package(project):
    gradle = without_comments(project.read("android/app/build.gradle"))
    cmake = project.read("CMakeLists.txt")
    manifest_text = project.read("android/app/src/main/AndroidManifest.xml")
    if not (gradle and cmake and manifest_text):
        return
    namespace = gradle_value(gradle, "namespace")
    app_id = gradle_value(gradle, "applicationId")
    review = re.search(r"ZELTO_REVIEW_PAGE\s+\"[^\"]*[?&]id=([\w.]+)", cmake)
    if not review or review.group(1) != app_id:
        project.problems.append(f"android/app/build.gradle: applicationId {app_id} is not the id the review page "
                                f"names ({review.group(1) if review else 'none'})")

    try:
        manifest = ElementTree.fromstring(manifest_text)
    except ElementTree.ParseError as error:
        project.problems.append(f"android/app/src/main/AndroidManifest.xml: not well-formed XML: {error}")
        return
    check_resources(project, manifest_text)
    activities = manifest.findall("./application/activity")
    launchers = [a for a in activities if any(c.get(ANDROID_NS + "name") == "android.intent.category.LAUNCHER"
                                              for c in a.iter("category"))]
    if len(launchers) != 1:
        project.problems.append("AndroidManifest.xml: not exactly one launcher activity")
        return
    activity = launchers[0]
    if activity.get(ANDROID_NS + "screenOrientation") != "portrait":
        project.problems.append("AndroidManifest.xml: the activity is not held in portrait")
    name = activity.get(ANDROID_NS + "name", "")
    class_name = (namespace or "") + name if name.startswith(".") else name
    activity_text = without_comments(project.read(project.java_class_file(class_name)))
    if not activity_text:
        return
    if not re.search(r"\bextends\s+(?:org\.libsdl\.app\.)?SDLActivity\b", activity_text):
        project.problems.append(f"{class_name} does not extend SDL's activity")
    libraries = re.search(r"String\[\]\s+getLibraries\(\)\s*\{.*?\{([^}]*)\}", activity_text, re.S)
    loaded = re.findall(r"\"([\w+]+)\"", libraries.group(1)) if libraries else []
    game_library = re.search(r"add_library\((\w+)\s+SHARED\s+platform/internal/main/Main\.cpp", cmake)
    if not game_library:
        project.problems.append("CMakeLists.txt: the game is not built as a shared library on Android")
    elif not loaded or loaded[-1] != game_library.group(1):
        project.problems.append(f"{class_name}.getLibraries loads {loaded}: SDL runs SDL_main from the last, "
                                f"which must be the game's library {game_library.group(1)}")
    if "SDL2" not in loaded:
        project.problems.append(f"{class_name}.getLibraries does not load SDL2")

    libraries_cmake = project.read("android/NativeLibraries.cmake")
    if not re.search(r"string\(APPEND\s+CMAKE_SHARED_LINKER_FLAGS\s+\"[^\"]*-Wl,-z,max-page-size=16384", libraries_cmake):
        project.problems.append("android/NativeLibraries.cmake: the shared libraries are not linked for 16 KB pages")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[2])
    project = Project(parser.parse_args().root)
    check_natives(project)
    check_host_class(project)
    check_package(project)
    for problem in project.problems:
        print(problem)
    if project.problems:
        print(f"{len(project.problems)} mismatches between the Android app and the game")
        return 1
    print("the Android app and the game agree on every name they share")
    return 0


if __name__ == "__main__":
    sys.exit(main())
