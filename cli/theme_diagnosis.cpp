/*
 * Explains why a theme file or one of its color schemes fails to load, in words a user can act on.
 * File-level trouble is found from the name, the file system and the cabinet listing. For broken
 * XML, the bytes are fetched, decoded and parsed again through a source that knows its position,
 * which becomes a line, a column and a path of open elements. For a refused value, elements are
 * taken out of the live document one at a time and the scheme is reloaded, so the document changes
 * during the search and trial loads clear the shared debug output.
 */
#include "cli/theme_diagnosis.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "archive/cabinet.h"
#include "platform/rtl/debug.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "xml/unicode.h"
#include "xml/xmldom.h"
#include "xml/xmlparser.h"

namespace kyt::cli {

namespace {

std::string U8(const TKytString& s) { return KytToUtf8(s); }

// ".xml" wins over ".cab": "a.xml.cab" counts as XML and is read directly. The match is
// case-sensitive and may fall anywhere in the path.
bool IsCabinetName(const TKytString& aFile) {
  return aFile.find(u".xml") == TKytString::npos && aFile.find(u".cab") != TKytString::npos;
}

// The first entry of a cabinet the loader would read (its name holds
// ".xml"), or empty.
TKytString XmlEntryOf(const TKytString& aCab) {
  TStringList files;
  if (!KytCabGetFileList(KytToAnsi(aCab), &files)) return {};
  for (Integer i = 0; i < files.Count(); ++i)
    if (files[i].find(u".xml") != TKytString::npos) return files[i];
  return {};
}

bool ReadBytes(const std::string& aPath, std::string& aBytes) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  aBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The bytes the loader parses: the file itself, or the XML entry of a
// cabinet, extracted into a private folder that is removed again.
bool ThemeText(const TKytString& aFile, std::string& aBytes) {
  if (!IsCabinetName(aFile)) return ReadBytes(U8(aFile), aBytes);
  const TKytString entry = XmlEntryOf(aFile);
  if (entry.empty()) return false;
  const TKytString folder = KytCabCreateExtractFolder();
  if (folder.empty()) return false;
  bool ok = KytCABExtractFile(KytToAnsi(aFile), KytToAnsi(folder), KytToAnsi(entry));
  if (ok) {
    // Extraction needs the entry name as the cabinet spells it, so only this copy gets forward
    // slashes: "sub\a.xml" is read as "sub/a.xml". No separator is added between the two parts, so
    // the folder name has to end in one.
    TKytString rel = entry;
    for (char16_t& ch : rel)
      if (ch == u'\\') ch = u'/';
    ok = ReadBytes(U8(folder + rel), aBytes);
  }
  // Runs whether or not extraction worked; by now the bytes are in memory and the folder is no
  // longer needed.
  KytCabRemoveExtractFolder(folder);
  return ok;
}

// The text as the document's loader decodes it: by its byte-order mark,
// without one in the ANSI code page.
bool DecodeLikeTheLoader(const std::string& aBytes, TKytString& aText) {
  TMemoryStream stream;
  stream.Write(aBytes.data(), static_cast<Int64>(aBytes.size()));
  stream.SetPosition(0);
  Integer bomLength = 0;
  const TKytBOM bom = KytReadBOMEx(&stream, bomLength, false);
  const std::string_view body = std::string_view(aBytes).substr(static_cast<size_t>(bomLength));
  switch (bom) {
    case bomNone:
      aText = AnsiToKyt(body);
      return true;
    case bomUTF8:
      aText = Utf8ToKyt(body);
      return true;
    case bomUTF16LE:
      // Two bytes make one unit, low byte first: 41 00 becomes 0x0041, "A". An odd last byte is
      // dropped by the division. The casts to Byte keep values above 0x7F from being sign-extended
      // into the other half.
      aText.assign(body.size() / 2, u'\0');
      for (size_t i = 0; i < aText.size(); ++i)
        aText[i] = static_cast<char16_t>(static_cast<Byte>(body[2 * i]) | (static_cast<Byte>(body[2 * i + 1]) << 8));
      return true;
    // Any other byte-order mark ends the search for a place, and the caller reports the error
    // without line and column.
    default:
      return false;
  }
}

// A string source that tells how far the parser has read.
class TTrackedSource : public TKytXmlStrSource {
 public:
  explicit TTrackedSource(const TKytString& aText) : TKytXmlStrSource(aText), FStart(aText.data()) {}
  size_t Offset() const { return static_cast<size_t>(FCur - FStart); }

 private:
  // Start of the caller's text. The offset is a pointer difference from here, so that string must
  // outlive the source and stay unchanged.
  const char16_t* FStart;
};

bool IsNameChar(char16_t c) {
  return c == u'_' || c == u'-' || c == u'.' || c == u':' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
         (c >= u'A' && c <= u'Z') || c > 0x7F;
}

// The elements open at aEnd of aText, by a plain scan of its tags
// (comments, declarations and processing instructions skipped).
std::string OpenElements(std::u16string_view aText, size_t aEnd) {
  // Used as a stack: an opening tag pushes its name, a closing tag pops one without comparing
  // names. For `<a><b/><c x="1"` the result is "a/c", since a tag cut off by the end counts as
  // open.
  std::vector<std::u16string_view> open;
  const std::u16string_view text = aText.substr(0, aEnd);
  size_t i = 0;
  auto skipPast = [&](std::u16string_view aStop) {
    const size_t at = text.find(aStop, i);
    i = at == std::u16string_view::npos ? text.size() : at + aStop.size();
  };
  while ((i = text.find(u'<', i)) != std::u16string_view::npos) {
    if (text.substr(i, 4) == u"<!--") {
      skipPast(u"-->");
    } else if (text.substr(i, 2) == u"<?") {
      skipPast(u"?>");
    } else if (text.substr(i, 2) == u"<!") {
      skipPast(u">");
    } else {
      const bool closing = i + 1 < text.size() && text[i + 1] == u'/';
      size_t start = i + (closing ? 2 : 1), end = start;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::u16string_view name = text.substr(start, end - start);
      i = end;
      if (closing) {
        // A closing tag cut off by the error has not closed anything yet.
        const size_t gt = text.find(u'>', i);
        if (gt == std::u16string_view::npos) break;
        if (!open.empty()) open.pop_back();
        i = gt + 1;
        continue;
      }
      // Attribute values may hold ">" and "/": step over quoted text.
      bool empty = false, done = false;
      while (i < text.size() && !done) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\'') {
          const size_t q = text.find(c, i + 1);
          i = q == std::u16string_view::npos ? text.size() : q + 1;
        } else if (c == u'>') {
          // Only a slash directly before the ">" marks an empty element, which has no closing tag
          // and so must not be pushed.
          empty = i > 0 && text[i - 1] == u'/';
          done = true;
          ++i;
        } else {
          ++i;
        }
      }
      if (!empty && !name.empty()) open.push_back(name);
    }
  }
  std::string path;
  for (std::u16string_view name : open) path += (path.empty() ? "" : "/") + U8(TKytString(name));
  return path;
}

// The attribute that tells an element from its siblings.
TKytString IdentifyingAttr(const IKytXmlElementPtr& aElement) {
  // The order decides: an element with both State and Index is identified by its State.
  for (const char16_t* attr : {u"Name", u"State", u"Direction", u"Index", u"Class"}) {
    const TKytString v = aElement->GetAttr(attr);
    if (!v.empty()) return v;
  }
  return {};
}

bool SchemeLoads(TKytBaseGradientThemeRenderer& aProbe, const IKytXmlDocumentPtr& aDoc, const TKytString& aScheme) {
  ClearDebugOutput();
  // A true result alone is not enough; the renderer must also have the requested scheme active.
  return aProbe.LoadColorSchemeFromXML(aDoc, aScheme, false) && SameText(aProbe.GetActiveColorSchemeName(), aScheme);
}

}  // namespace

// An empty result means no problem was found at this level; the XML itself is not parsed here. The
// checks run from general to specific, so a directory is named as such before its size or content
// matters.
std::string ThemeFileProblem(const TKytString& aFile) {
  const std::string name = U8(aFile);
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return "cannot open " + name + ": " + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return name + " is a directory, not a theme file";
  if (access(name.c_str(), R_OK) != 0) return "cannot open " + name + ": " + std::strerror(errno);
  if (st.st_size == 0) return name + " is empty";
  if (!IsCabinetName(aFile)) return {};
  if (!KytCABIsValidFile(KytToAnsi(aFile))) return name + " is not a cabinet";
  if (XmlEntryOf(aFile).empty()) return "the cabinet " + name + " holds no XML file (no entry name contains \".xml\")";
  return {};
}

bool LocateParseError(const TKytString& aFile, TParsePlace& aPlace) {
  std::string bytes;
  TKytString text;
  if (!ThemeText(aFile, bytes) || !DecodeLikeTheLoader(bytes, text)) return false;
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  auto* impl = static_cast<TKytXmlDocument*>(doc->GetObject());
  TTrackedSource source(text);
  try {
    // The throw is the wanted outcome, as it leaves the source where reading stopped. A clean
    // parse has no place to report.
    impl->GetChilds()->ParseXML(source, DefaultNameTableImpl, false);
    return false;
  } catch (const std::exception&) {
  }
  const size_t at = std::min(source.Offset(), text.size());
  aPlace.Line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == u'\n') {
      ++aPlace.Line;
      lineStart = i + 1;
    }
  aPlace.Column = static_cast<int>(at - lineStart) + 1;
  aPlace.Path = OpenElements(text, at);
  return true;
}

std::string ElementPath(const IKytXmlNodePtr& aNode) {
  std::string path;
  // Climbs from the node and puts each step in front, giving paths such as
  // "ColorScheme[Blue]/Item[Hot]". A null node or the root itself yields an empty path.
  for (IKytXmlNodePtr n = aNode; n; n = n->ParentNode()) {
    IKytXmlElementPtr e = n->AsElement();
    if (!e || !e->ParentNode() || !e->ParentNode()->AsElement()) break;  // stop below the root element
    const TKytString id = IdentifyingAttr(e);
    std::string step = U8(e->NodeName());
    if (!id.empty()) step += "[" + U8(id) + "]";
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

std::string FailingElementPath(TKytBaseGradientThemeRenderer& aProbe, const IKytXmlDocumentPtr& aDoc,
                               const TKytString& aScheme) {
  IKytXmlElementPtr node;
  for (const IKytXmlElementPtr& e : SchemeElements(aDoc))
    if (SameText(e->GetAttr(u"Name"), aScheme)) node = e;
  // The probe must fail on the intact scheme first; otherwise a load after a removal would prove
  // nothing.
  if (!node || SchemeLoads(aProbe, aDoc, aScheme)) return {};
  // Walk down: the child whose removal lets the scheme load holds the value.
  for (bool descended = true; descended;) {
    descended = false;
    IKytXmlNodeListPtr children = node->ChildNodes();
    for (Integer i = 0; i < children->Count() && !descended; ++i) {
      IKytXmlElementPtr child = children->Item(i)->AsElement();
      if (!child) continue;
      // Taken before the removal, so the child can go back to its exact position and the index
      // stays valid. Null means it was the last child and is appended.
      IKytXmlNodePtr next = i + 1 < children->Count() ? children->Item(i + 1) : IKytXmlNodePtr();
      node->RemoveChild(child);
      const bool loads = SchemeLoads(aProbe, aDoc, aScheme);
      if (next)
        node->InsertBefore(child, next);
      else
        node->AppendChild(child);
      // Tested after the child is back in place, so the search continues inside it with the
      // document whole. When no single removal helps, the walk ends and the current node is the
      // answer, which may be the scheme element itself.
      if (loads) {
        node = child;
        descended = true;
      }
    }
  }
  // Drops the messages of the trial loads; a caller that wants the original reason has to copy it
  // beforehand.
  ClearDebugOutput();
  return ElementPath(node);
}

// Looks at direct children of the root only, in document order, and keeps duplicates. A null
// document or a missing root gives an empty list.
std::vector<IKytXmlElementPtr> SchemeElements(const IKytXmlDocumentPtr& aDoc) {
  std::vector<IKytXmlElementPtr> out;
  IKytXmlElementPtr root = aDoc ? aDoc->DocumentElement() : IKytXmlElementPtr();
  if (!root) return out;
  IKytXmlNodeListPtr children = root->ChildNodes();
  for (Integer i = 0; i < children->Count(); ++i) {
    IKytXmlElementPtr e = children->Item(i)->AsElement();
    if (e && SameText(e->NodeName(), u"ColorScheme")) out.push_back(e);
  }
  return out;
}

}  // namespace kyt::cli
