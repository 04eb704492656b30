// kyt-theme: a tool for theme authors. Exports the built-in color schemes
// into theme files, lists and checks theme files (XML or cabinet), and
// renders the theme gallery of a scheme into a PNG. Everything is done by
// the pack's own renderer: what the tool reads is what a program reads.
//
// Exit status: 0 success, 1 a failed check or an error, 2 bad usage.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/theme_diagnosis.h"
#include "platform/rtl/debug.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/rtl/version.h"
#include "themes/gradient_renderer.h"
#include "themes/theme_gallery.h"
#include "xml/xmldom.h"

using namespace kyt;

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

const char kUsageText[] =
    "Usage: kyt-theme COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  export SCHEME FILE.xml       write a built-in color scheme into a theme file\n"
    "                               (added to FILE, or replacing the scheme of that name,\n"
    "                               when FILE exists)\n"
    "  list FILE                    show the theme and the color schemes of FILE\n"
    "  check FILE                   load every color scheme of FILE; report pass or fail\n"
    "  render FILE SCHEME OUT.png   draw the theme gallery of a scheme of FILE\n"
    "\n"
    "FILE is a theme file: an XML document (name containing \".xml\") or a cabinet\n"
    "(\".cab\") holding one. Built-in schemes: Blue, Metallic, Homestead, Black, VistaBasic.\n"
    "Scheme names match without case; OUT must be a .png file.\n"
    "\n"
    "Options:\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 success, 1 a failed check or an error, 2 bad usage.\n";

int Usage(const char* message) {
  std::fprintf(stderr, "kyt-theme: %s\nTry 'kyt-theme --help'.\n", message);
  return kUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kyt-theme: %s\n", message.c_str());
  return kFailed;
}

std::string U8(const TKytString& s) { return KytToUtf8(s); }

// aMessage of a failed write, with the system's reason (errno was cleared
// before the call) when the message does not give it already.
std::string WithSystemReason(const std::string& aMessage) {
  const int code = errno;
  if (!code) return aMessage;
  const std::string reason = std::strerror(code);
  return aMessage.find(reason) == std::string::npos ? aMessage + " (" + reason + ")" : aMessage;
}

// The reason the pack wrote for its last failure, or a plain word.
std::string LastReason() {
  const auto& lines = DebugOutputLines();
  return lines.empty() ? std::string("not loaded") : U8(lines.back());
}

// Reads FILE through the renderer; on success the renderer holds its
// document. Answers false with what stops it: the file's own problem with
// the system's reason, or the loader's reason with the place where the XML
// text breaks.
bool ReadThemeFile(TKytBaseGradientThemeRenderer& r, const TKytString& file, std::string& reason) {
  const std::string problem = cli::ThemeFileProblem(file);
  if (!problem.empty() && file.find(u".xml") == TKytString::npos && file.find(u".cab") == TKytString::npos) {
    // The name rule comes first, in the loader's words.
    ClearDebugOutput();
    r.LoadThemeFromFile(file, {}, false);
    reason = U8(file) + ": " + LastReason();
    return false;
  }
  if (!problem.empty()) {
    reason = problem;
    return false;
  }
  ClearDebugOutput();
  r.LoadThemeFromFile(file, {}, false);
  if (KytThemeFileRefused() || !r.XmlDoc() || !r.XmlDoc()->DocumentElement()) {
    reason = U8(file) + ": " + LastReason();
    cli::TParsePlace place;
    if (cli::LocateParseError(file, place)) {
      reason = U8(file) + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column) + ": " + LastReason();
      if (!place.Path.empty()) reason += " (in " + place.Path + ")";
    }
    return false;
  }
  return true;
}

std::vector<TKytString> SchemeNames(TKytBaseGradientThemeRenderer& r) {
  std::vector<TKytString> names;
  for (const IKytXmlElementPtr& e : cli::SchemeElements(r.XmlDoc())) names.push_back(e->GetAttr(u"Name"));
  return names;
}

std::string JoinNames(const std::vector<TKytString>& names) {
  std::string out;
  for (const TKytString& n : names) out += (out.empty() ? "" : ", ") + U8(n);
  return out.empty() ? std::string("none") : out;
}

// The scheme of that name (any case) as the file spells it, or empty.
TKytString SchemeOfFile(const std::vector<TKytString>& names, const TKytString& wanted) {
  for (const TKytString& n : names)
    if (SameText(n, wanted)) return n;
  return {};
}

// The built-in scheme of that name (any case), or empty.
TKytString BuiltInScheme(const TKytString& name) {
  for (TKytColorScheme s : {csBlue, csMetallic, csHomestead, csBlack, csVistaBasic})
    if (SameText(name, CBuiltInColorSchemes[s])) return CBuiltInColorSchemes[s];
  return {};
}

// Loads a scheme of the renderer's document; on failure the loader's
// reason and the element that holds the refused value.
bool LoadScheme(TKytBaseGradientThemeRenderer& r, const IKytXmlDocumentPtr& doc, const TKytString& name,
                std::string& reason) {
  ClearDebugOutput();
  if (r.LoadColorSchemeFromXML(doc, name, false) && SameText(r.GetActiveColorSchemeName(), name)) return true;
  reason = LastReason();
  TKytBaseGradientThemeRenderer probe;
  const std::string path = cli::FailingElementPath(probe, doc, name);
  if (!path.empty()) reason += " (at " + path + ")";
  return false;
}

bool EndsWithNoCase(const TKytString& s, std::u16string_view tail) {
  return s.size() >= tail.size() && SameText(std::u16string_view(s).substr(s.size() - tail.size()), tail);
}

int Export(const TKytString& scheme, const TKytString& file) {
  const TKytString name = BuiltInScheme(scheme);
  if (name.empty()) return Usage(("unknown built-in color scheme '" + U8(scheme) + "'").c_str());
  // What the loader reads back: an XML theme file is one whose name holds
  // ".xml" in lower case.
  if (file.find(u".xml") == TKytString::npos)
    return Usage(("cannot export to " + U8(file) +
                  ": a theme file's name must contain \".xml\" (in lower case), or the loader will not read it")
                     .c_str());
  TKytBaseGradientThemeRenderer r;
  r.ActivateDefaultTheme(name, false);
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  if (FileExists(file) || DirectoryExists(file)) {
    const std::string problem = cli::ThemeFileProblem(file);
    if (!problem.empty()) return Fail(problem);
    try {
      doc->Load(file);
    } catch (const std::exception& e) {
      std::string where = U8(file);
      cli::TParsePlace place;
      if (cli::LocateParseError(file, place))
        where += ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column);
      return Fail("cannot read " + where + ": " + e.what());
    }
  } else {
    doc->DocumentElement()->SetAttr(u"Name", cGradientThemeNames[gtOffice2007]);
  }
  if (!r.SaveColorSchemeToXML(doc, name)) return Fail("cannot write the scheme " + U8(name));
  errno = 0;
  try {
    doc->Save(file);
  } catch (const std::exception& e) {
    return Fail(WithSystemReason("cannot write " + U8(file) + ": " + e.what()));
  }
  std::printf("wrote color scheme %s to %s\n", U8(name).c_str(), U8(file).c_str());
  return kOk;
}

int List(const TKytString& file) {
  TKytBaseGradientThemeRenderer r;
  std::string reason;
  if (!ReadThemeFile(r, file, reason)) return Fail(reason);
  std::printf("%s: theme \"%s\"\n", U8(file).c_str(), U8(r.XmlDoc()->DocumentElement()->GetAttr(u"Name")).c_str());
  for (const TKytString& name : SchemeNames(r)) std::printf("  %s\n", U8(name).c_str());
  return kOk;
}

// The file is read once; every scheme loads from that one document.
int Check(const TKytString& file) {
  TKytBaseGradientThemeRenderer r;
  std::string reason;
  if (!ReadThemeFile(r, file, reason)) return Fail(reason);
  const std::vector<TKytString> names = SchemeNames(r);
  if (names.empty()) return Fail(U8(file) + ": no color scheme");
  const IKytXmlDocumentPtr doc = r.XmlDoc();
  int failed = 0;
  TKytBaseGradientThemeRenderer scheme;
  for (const TKytString& name : names) {
    if (LoadScheme(scheme, doc, name, reason)) {
      std::printf("PASS %s\n", U8(name).c_str());
    } else {
      ++failed;
      std::printf("FAIL %s: %s\n", U8(name).c_str(), reason.c_str());
    }
  }
  std::printf("%d passed, %d failed\n", static_cast<int>(names.size()) - failed, failed);
  return failed ? kFailed : kOk;
}

int Render(const TKytString& file, const TKytString& scheme, const TKytString& out) {
  if (!EndsWithNoCase(out, u".png"))
    return Usage(("cannot render to " + U8(out) + ": the gallery is written as PNG, name it *.png").c_str());
  TKytBaseGradientThemeRenderer r;
  std::string reason;
  if (!ReadThemeFile(r, file, reason)) return Fail(reason);
  const std::vector<TKytString> names = SchemeNames(r);
  const TKytString name = SchemeOfFile(names, scheme);
  if (name.empty())
    return Fail(U8(file) + " has no color scheme " + U8(scheme) + "; its schemes: " + JoinNames(names));
  const IKytXmlDocumentPtr doc = r.XmlDoc();
  if (!LoadScheme(r, doc, name, reason)) return Fail(U8(file) + ": color scheme " + U8(name) + ": " + reason);
  errno = 0;
  try {
    KytSaveThemeGallery(r, out);
  } catch (const std::exception& e) {
    return Fail(WithSystemReason("cannot write " + U8(out) + ": " + e.what()));
  }
  std::printf("wrote the gallery of %s to %s\n", U8(name).c_str(), U8(out).c_str());
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<TKytString> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsageText, stdout);
      return kOk;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kyt-theme (Kyt Themes) %s\n", KYT_VERSION_STRING);
      return kOk;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0') return Usage(("unknown option '" + std::string(argv[i]) + "'").c_str());
    args.push_back(Utf8ToKyt(argv[i]));
  }
  if (args.empty()) return Usage("no command given");
  InitializeUnits();  // the cabinet interface and the XML name table
  const TKytString cmd = args[0];
  const size_t n = args.size() - 1;
  try {
    if (cmd == u"export") return n == 2 ? Export(args[1], args[2]) : Usage("export takes SCHEME FILE.xml");
    if (cmd == u"list") return n == 1 ? List(args[1]) : Usage("list takes FILE");
    if (cmd == u"check") return n == 1 ? Check(args[1]) : Usage("check takes FILE");
    if (cmd == u"render") return n == 3 ? Render(args[1], args[2], args[3]) : Usage("render takes FILE SCHEME OUT.png");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return Usage(("unknown command '" + U8(cmd) + "'").c_str());
}
