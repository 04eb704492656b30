// The open and save dialogs.
#include "platform/vcl/dialogs_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialog_parts.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Names and masks

namespace {
// The length of the valid UTF-8 sequence at S[I], 0 when none starts there.
size_t Utf8Length(const std::string& S, size_t I) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(S[k]); };
  const unsigned char c = b(I);
  // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >> 4
  // is 14, so three. Continuation bytes (0x80 to 0xBF) and 0xF8 upwards fit no case and give 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A sequence cut off by the end of the string counts as invalid, and this check keeps the reads
  // below within S.
  if (n == 0 || I + n > S.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(I + k) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  if (n == 2 && c < 0xC2) return 0;
  if (n == 3 && ((c == 0xE0 && b(I + 1) < 0xA0) || (c == 0xED && b(I + 1) >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && b(I + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(I + 1) >= 0x90))) return 0;
  return n;
}

// Folds ASCII letters only, so masks and sorting treat an accented capital and its small letter as
// different.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Matches without recursion by remembering the latest star and how much of the name it has
// swallowed. For "a.b.txt" against "*.txt" the star first takes "a", the dot matches but "b" is
// not "t", so the star grows to "a.b" and the rest fits.
bool WildMatch(std::u16string_view N, std::u16string_view M) {
  size_t n = 0, m = 0, star = std::u16string_view::npos, back = 0;
  while (n < N.size()) {
    if (m < M.size() && (M[m] == u'?' || Lower(M[m]) == Lower(N[n]))) {
      ++n;
      ++m;
    } else if (m < M.size() && M[m] == u'*') {
      star = m++;
      back = n;
    } else if (star != std::u16string_view::npos) {
      // A mismatch after a star: let the star take one more character and try the mask again from
      // just behind it.
      m = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (m < M.size() && M[m] == u'*') ++m;
  // The name is used up, so what is left of the mask may only be stars, which match nothing as
  // well.
  return m == M.size();
}
}  // namespace

// Steps by a whole sequence or by one bad byte, so decoding picks up again right after the damage:
// the bytes 61 FF 62 become a\xFFb. The result is for display; to open the file the raw bytes must
// be kept beside it.
TKytString DisplayFileName(const std::string& Raw) {
  std::string out;
  for (size_t i = 0; i < Raw.size();) {
    size_t n = Utf8Length(Raw, i);
    if (n == 0) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned char c = static_cast<unsigned char>(Raw[i]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    } else {
      out.append(Raw, i, n);
      i += n;
    }
  }
  return Utf8ToKyt(out);
}

// Tries the masks between semicolons in turn, with blanks around each trimmed. Empty masks are
// skipped, so an empty list matches no name.
bool MatchesFileMask(const TKytString& Name, const TKytString& Masks) {
  size_t start = 0;
  while (start <= Masks.size()) {
    size_t end = Masks.find(u';', start);
    if (end == TKytString::npos) end = Masks.size();
    TKytString mask = Trim(std::u16string_view(Masks).substr(start, end - start));
    // "*.*" is taken as every file, since a plain wildcard match would leave out names without a
    // dot such as "Makefile".
    if (mask == u"*.*" || (!mask.empty() && WildMatch(Name, mask))) return true;
    start = end + 1;
  }
  return false;
}

// [SECTION] The dialog's form

namespace {

// Posted by LoadChunk to the chooser's own hidden window to ask for the next part of the folder.
constexpr UINT kLoadMore = WM_USER + 0x51;
constexpr Integer kChunk = 4000;  // entries read per round of the loop

// One entry of the folder being shown. Raw is what goes back to the file system; Name is what the
// list, the masks and the sorting use.
struct TEntry {
  std::string Raw;
  TKytString Name;
  bool Folder = false;
  Int64 Size = 0;
  std::time_t Modified = 0;
};

// Folders come first, then names by ASCII case-insensitive order, a shorter name before a longer
// one it begins. Both the sort and the merge in LoadChunk depend on this same order.
bool Before(const TEntry& A, const TEntry& B) {
  if (A.Folder != B.Folder) return A.Folder;
  const size_t n = std::min(A.Name.size(), B.Name.size());
  for (size_t i = 0; i < n; ++i)
    if (Lower(A.Name[i]) != Lower(B.Name[i])) return Lower(A.Name[i]) < Lower(B.Name[i]);
  return A.Name.size() < B.Name.size();
}

std::string ParentOf(const std::string& Dir) {
  if (Dir.size() <= 1) return "/";
  // Starting at the last character but one skips a trailing slash: "/home/u/" and "/home/u" both
  // give "/home". The size check above keeps the subtraction from wrapping round.
  size_t slash = Dir.find_last_of('/', Dir.size() - 2);
  return slash == 0 || slash == std::string::npos ? "/" : Dir.substr(0, slash);
}

std::string Join(const std::string& Dir, const std::string& Name) {
  // The root already ends in a slash, so "/" and "etc" give "/etc" and not "//etc".
  return Dir.empty() || Dir.back() == '/' ? Dir + Name : Dir + "/" + Name;
}

bool IsFolder(const std::string& Path) {
  struct stat st{};
  // stat follows symbolic links, so a link to a folder counts as a folder and can be entered.
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& Path) {
  struct stat st{};
  return ::stat(Path.c_str(), &st) == 0;
}

// The names of a field that holds quoted names ("a.txt" "b.txt"); empty
// when it holds no quote.
std::vector<TKytString> QuotedNames(const TKytString& Text) {
  std::vector<TKytString> out;
  for (size_t i = Text.find(u'"'); i != TKytString::npos; i = Text.find(u'"', i)) {
    // Without a closing quote, find gives npos and the name runs to the end of the text. Empty
    // quotes add no name, so callers may look at the first character of each result.
    size_t end = std::min(Text.find(u'"', i + 1), Text.size());
    if (end > i + 1) out.push_back(Text.substr(i + 1, end - i - 1));
    i = end + 1;
    if (i >= Text.size()) break;
  }
  return out;
}

// Rounds up, so that a file of 1 byte shows as 1 KB and one of 1025 bytes as 2 KB; only an empty
// file shows 0 KB.
TKytString SizeText(Int64 Bytes) { return IntToStr((Bytes + 1023) / 1024) + u" KB"; }
TKytString DateText(std::time_t T) {
  std::tm tm{};
  localtime_r(&T, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return Utf8ToKyt(buf);
}

// One run of the dialog, from building the form to the list of chosen paths. FEntries holds what
// has been read of FDirPath, and the list's rows reach it through FShown. Paths stay bytes all the
// way and become text only for display, because a name that is not UTF-8 cannot be rebuilt from
// its text.
class TFileChooser {
 public:
  TFileChooser(bool Saving, const TKytString& Title, const TKytString& Filter, Integer FilterIndex,
               const TKytString& DefaultExt, TOpenOptions Options)
      : FSaving(Saving), FDefaultExt(DefaultExt), FOptions(Options) {
    // The filters must be parsed before the index is clamped against their number and before Build
    // puts them in the combo box.
    ParseFilter(Filter);
    // Callers count filters from 1 and the chooser from 0: with two filters, 2 becomes 1, while 0
    // or 9 is pulled to the nearest valid index.
    FFilterIndex = std::clamp<Integer>(FilterIndex - 1, 0, std::max<Integer>(Integer(FFilters.size()) - 1, 0));
    Build(Title.empty() ? TKytString(Saving ? u"Save As" : u"Open") : Title);
    FLoader = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == kLoadMore) LoadChunk();
    });
  }
  ~TFileChooser() {
    // FDir is still open when the dialog closes before a large folder was read to its end.
    if (FDir) closedir(FDir);
    // The window's handler captures this chooser, so the window must not outlive it.
    DeallocateHWnd(FLoader);
  }
  TForm* Form() const { return FForm; }
  const std::vector<std::string>& Chosen() const { return FChosen; }
  Integer FilterIndex() const { return FFilterIndex + 1; }

  // Opens Folder (bytes), falling back to the home folder, then "/".
  void Start(const std::string& Folder, const TKytString& Name) {
    // Only the failure of the requested folder is reported; the step to the home folder is silent,
    // and the root is the last resort.
    if (!Navigate(Folder, true) && !Navigate(HomeFolder(), false)) Navigate("/", true);
    FNameEdit->SetText(Name);
  }

 private:
  static std::string HomeFolder() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/";
  }

  void ParseFilter(const TKytString& Filter) {
    size_t start = 0;
    std::vector<TKytString> parts;
    // Splits at each bar, keeping empty parts so that descriptions and masks stay paired. The last
    // part ends at the end of the string.
    while (start <= Filter.size() && !Filter.empty()) {
      size_t bar = Filter.find(u'|', start);
      if (bar == TKytString::npos) bar = Filter.size();
      parts.push_back(Filter.substr(start, bar - start));
      start = bar + 1;
    }
    // Takes the parts two by two: "Text|*.txt|All|*" gives two filters. A description left over
    // without masks is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) FFilters.push_back({parts[i], parts[i + 1]});
    // At least one filter must exist, as Refilter indexes FFilters without checking.
    if (FFilters.empty()) FFilters.push_back({u"All files (*)", u"*"});
  }

  void Build(const TKytString& Title) {
    FForm = NewDialogForm(Title, 432, 296);
    FPathEdit = AddEdit(FForm, 72, 9, 272);
    TButton* up = AddButton(FForm, u"Up", mrNone, 350, 8, 36);
    TButton* home = AddButton(FForm, u"Home", mrNone, 390, 8, 36);
    FList = TComponent::Create<TDialogList>(FForm);
    FList->SetParent(FForm);
    FList->SetBounds(8, 38, 418, 178);
    FList->SetColumns({{u"Name", 230, taLeftJustify}, {u"Size", 70, taRightJustify}, {u"Modified", 0, taLeftJustify}});
    FNameEdit = AddEdit(FForm, 96, 225, 246);
    FFilterList = TComponent::Create<TComboBox>(FForm);
    FFilterList->SetParent(FForm);
    FFilterList->SetBounds(96, 254, 246, 21);
    // With mrNone a press does not close the form; OpenPressed decides, and Accept sets the modal
    // result once the paths pass. Cancel carries its own result.
    TButton* open = AddButton(FForm, FSaving ? u"&Save" : u"&Open", mrNone, 350, 224);
    open->SetDefault(true);
    AddButton(FForm, u"Cancel", mrCancel, 350, 254)->SetCancel(true);
    AddLabel(FForm, FSaving ? u"Save &in:" : u"Look &in:", 8, 12, FPathEdit);
    AddLabel(FForm, u"File &name:", 8, 228, FNameEdit);
    AddLabel(FForm, FSaving ? u"Save as &type:" : u"Files of &type:", 8, 257, FFilterList);

    FList->OnText = [this](Integer Row, Integer Column) -> TKytString {
      // A row is a position in FShown and not in FEntries, since the filter leaves entries out.
      const TEntry& e = FEntries[FShown[static_cast<size_t>(Row)]];
      if (Column == 0) return e.Folder ? u"[" + e.Name + u"]" : e.Name;
      if (Column == 1) return e.Folder ? TKytString() : SizeText(e.Size);
      return DateText(e.Modified);
    };
    // Saving has one target, so multiple selection is off there even when the option is set.
    FList->SetMultiSelect(!FSaving && FOptions.Contains(ofAllowMultiSelect));
    FList->OnChange = [this](TObject*) {
      // Refilter changes the selection itself, and the name field must keep what the user typed
      // during that.
      if (FRestoring) return;
      // Selecting a folder leaves the name field alone, so a name typed for saving survives a walk
      // through folders.
      if (FList->MultiSelect()) ShowSelectedNames();
      else if (const TEntry* e = Selected(); e && !e->Folder) FNameEdit->SetText(e->Name);
    };
    FList->SetOnDblClick([this](TObject*) {
      if (const TEntry* e = Selected()) {
        // Built from the raw bytes and not from the name field, so that names with bad bytes open
        // too.
        if (e->Folder) Navigate(Join(FDirPath, e->Raw), true);
        else Accept({Join(FDirPath, e->Raw)});
      }
    });
    for (const auto& f : FFilters) FFilterList->Items()->Add(f.first);
    FFilterList->SetItemIndex(FFilterIndex);
    FFilterList->SetOnChange([this](TObject*) {
      // The combo box may report no item (-1); the first filter is used then.
      FFilterIndex = std::max<Integer>(FFilterList->ItemIndex(), 0);
      // Picking a type ends a mask typed by hand, which would otherwise go on overriding the
      // filter.
      FTypedMask.clear();
      Refilter();
    });
    up->SetOnClick([this](TObject*) { Navigate(ParentOf(FDirPath), true); });
    home->SetOnClick([this](TObject*) { Navigate(HomeFolder(), true); });
    open->SetOnClick([this](TObject*) { OpenPressed(); });
    FForm->SetActiveControl(FNameEdit);
  }

  const TEntry& Shown(Integer Row) const { return FEntries[FShown[static_cast<size_t>(Row)]]; }

  // The files selected in the list into the name field: one as it is,
  // several in quotes; folders are left out.
  void ShowSelectedNames() {
    std::vector<const TEntry*> files;
    for (Integer i = 0; i < FList->Count(); ++i)
      if (FList->Selected(i) && !Shown(i).Folder) files.push_back(&Shown(i));
    if (files.size() == 1) {
      FNameEdit->SetText(files[0]->Name);
    } else if (files.size() > 1) {
      TKytString text;
      for (const TEntry* e : files) text += (text.empty() ? u"\"" : u" \"") + e->Name + u"\"";
      FNameEdit->SetText(text);
    }
  }

  // The pointer leads into FEntries and holds only until the entries change, so callers take what
  // they need before navigating.
  const TEntry* Selected() const {
    Integer i = FList->ItemIndex();
    return i >= 0 && i < static_cast<Integer>(FShown.size()) ? &FEntries[FShown[static_cast<size_t>(i)]] : nullptr;
  }

  // Reads the folder's first part now and the rest in later rounds of the
  // message loop, so that a huge folder shows at once and stays usable.
  bool Navigate(std::string Folder, bool Report) {
    // The root itself keeps its slash; for other folders it is dropped so that paths have one
    // form.
    if (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
    // Resolves links and "..", which lets ParentOf work by cutting text. When it fails the path
    // stays as given and opendir reports the trouble.
    if (char* real = ::realpath(Folder.c_str(), nullptr)) {
      Folder = real;
      std::free(real);
    }
    // The new folder is opened before anything of the old one is given up, so a failure leaves the
    // dialog showing where it was.
    DIR* d = ::opendir(Folder.c_str());
    if (!d) {
      if (Report)
        MessageDlg(Format(u"%s is not accessible.\n\n%s", {DisplayFileName(Folder), Utf8ToKyt(std::strerror(errno))}),
                   mtError, {mbOK});
      return false;
    }
    if (FDir) closedir(FDir);
    FDir = d;
    FDirPath = Folder;
    FEntries.clear();
    FShown.clear();
    FList->SetItemIndex(-1);
    FList->SetTopIndex(0);
    FPathEdit->SetText(DisplayFileName(Folder));
    // The first part is read at once, so the list has rows before Navigate returns. A typed mask
    // is not cleared and applies in the new folder too.
    LoadChunk();
    return true;
  }

  void LoadChunk() {
    // A posted message can arrive after the folder was finished; there is nothing left to read
    // then. If the user moved on meanwhile, it simply reads the next part of the new folder.
    if (!FDir) return;
    std::vector<TEntry> chunk;
    const int fd = dirfd(FDir);
    const bool hidden = FOptions.Contains(ofForceShowHidden);
    while (static_cast<Integer>(chunk.size()) < kChunk) {
      errno = 0;
      dirent* de = ::readdir(FDir);
      if (!de) break;
      const char* n = de->d_name;
      if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0 || (n[0] == '.' && !hidden)) continue;
      TEntry e;
      e.Raw = n;
      e.Name = DisplayFileName(e.Raw);
      struct stat st{};
      // Looks the name up relative to the open folder and follows links, so a link shows the size,
      // date and kind of its target.
      if (::fstatat(fd, n, &st, 0) == 0) {
        e.Folder = S_ISDIR(st.st_mode);
        e.Size = st.st_size;
        e.Modified = st.st_mtime;
      } else {
        // A link whose target is gone ends up here: it is listed with what readdir knows, and size
        // and time stay 0.
        e.Folder = de->d_type == DT_DIR;
      }
      chunk.push_back(std::move(e));
    }
    // A full chunk means there may be more. A folder with exactly 4000 visible entries takes one
    // further round, which reads nothing and closes it.
    const bool more = static_cast<Integer>(chunk.size()) == kChunk;
    std::sort(chunk.begin(), chunk.end(), Before);
    const size_t mid = FEntries.size();
    FEntries.insert(FEntries.end(), std::make_move_iterator(chunk.begin()), std::make_move_iterator(chunk.end()));
    // Both halves are sorted, so merging them costs less than sorting the whole list again each
    // round.
    std::inplace_merge(FEntries.begin(), FEntries.begin() + static_cast<std::ptrdiff_t>(mid), FEntries.end(), Before);
    if (more) {
      // Posting instead of looping lets the message loop handle input between two parts.
      PostMessageW(FLoader, kLoadMore, 0, 0);
    } else {
      closedir(FDir);
      FDir = nullptr;
    }
    Refilter();
  }

  void Refilter() {
    const TEntry* keep = Selected();
    std::string keepRaw = keep ? keep->Raw : std::string();
    // Rows move as entries come in: a multiple selection is kept by name.
    std::unordered_set<std::string> keepMany;
    if (FList->MultiSelect() && FList->SelCount() > 0)
      for (Integer i = 0; i < FList->Count(); ++i)
        if (FList->Selected(i)) keepMany.insert(Shown(i).Raw);
    // A mask typed in the name field goes before the chosen file type.
    const TKytString& masks = FTypedMask.empty() ? FFilters[static_cast<size_t>(FFilterIndex)].second : FTypedMask;
    FShown.clear();
    Integer select = -1;
    for (size_t i = 0; i < FEntries.size(); ++i) {
      // Folders pass whatever the mask is, so that the user can still reach other folders.
      if (!FEntries[i].Folder && !MatchesFileMask(FEntries[i].Name, masks)) continue;
      if (keep && FEntries[i].Raw == keepRaw) select = static_cast<Integer>(FShown.size());
      FShown.push_back(i);
    }
    FList->SetCount(static_cast<Integer>(FShown.size()));
    if (!FList->MultiSelect()) {
      if (keep) FList->SetItemIndex(select);
      return;
    }
    // Keeps OnChange from writing each step of the restored selection into the name field.
    FRestoring = true;
    FList->SetItemIndex(select);
    if (select >= 0 && !keepMany.contains(keepRaw)) FList->SetSelected(select, false);
    for (Integer i = 0; i < FList->Count() && !keepMany.empty(); ++i)
      if (keepMany.contains(Shown(i).Raw)) FList->SetSelected(i, true);
    FRestoring = false;
  }

  // The bytes of a name typed in the file name field: a listed entry's
  // (which may not be UTF-8), else the text's.
  std::string RawOf(const TKytString& Name) const {
    for (const TEntry& e : FEntries)
      if (e.Name == Name) return e.Raw;
    return KytToUtf8(Name);
  }

  // Runs for the Open or Save button, also when Enter presses it as the default. What it does
  // depends on the path field's focus and then on the name: quoted names, nothing, a mask, a
  // folder or a file.
  void OpenPressed() {
    if (FPathEdit->Focused()) {
      std::string path = KytToUtf8(Trim(FPathEdit->Text()));
      if (path.rfind("~", 0) == 0) path = HomeFolder() + path.substr(1);
      // After a failure the field goes back to the folder still shown.
      if (!Navigate(path.empty() ? "/" : path, true)) FPathEdit->SetText(DisplayFileName(FDirPath));
      return;
    }
    const TKytString name = Trim(FNameEdit->Text());
    // Quotes have this meaning only with multiple selection; otherwise they are part of the name.
    if (std::vector<TKytString> many = QuotedNames(name); FList->MultiSelect() && !many.empty()) {
      std::vector<std::string> full;
      for (const TKytString& n : many) full.push_back(n[0] == u'/' ? RawOf(n) : Join(FDirPath, RawOf(n)));
      Accept(std::move(full));
      return;
    }
    if (name.empty()) {
      // With no name typed, a selected folder is entered; on anything else the button does
      // nothing.
      if (const TEntry* e = Selected(); e && e->Folder) Navigate(Join(FDirPath, e->Raw), true);
      return;
    }
    if (name.find_first_of(u"*?") != TKytString::npos) {
      // Typing "*.log" filters the list in place and chooses no file.
      FTypedMask = name;
      Refilter();
      return;
    }
    // A leading slash makes it a full path, "~/" starts at the home folder, and anything else
    // belongs to the folder shown.
    std::string full = name[0] == u'/'                ? RawOf(name)
                       : name.rfind(u"~/", 0) == 0 ? HomeFolder() + KytToUtf8(name.substr(1))
                                                   : Join(FDirPath, RawOf(name));
    if (IsFolder(full)) {
      if (Navigate(full, true)) FNameEdit->SetText(u"");
      return;
    }
    Accept({full});
  }

  // Closes the dialog with Full chosen when every path passes.
  void Accept(std::vector<std::string> Full) {
    for (std::string& f : Full)
      if (!Acceptable(f)) return;
    FChosen = std::move(Full);
    FForm->SetModalResult(mrOk);
  }

  // Whether a chosen path will do (on save with the default extension
  // added); when not, the user was told why.
  bool Acceptable(std::string& Full) {
    const std::string base = Full.substr(Full.find_last_of('/') + 1);
    // With "txt" as default, "notes" becomes "notes.txt", unless a file called just "notes"
    // exists, which is then the one meant. This comes first so that the checks and prompts below
    // concern the final name.
    if (FSaving && !FDefaultExt.empty() && base.find('.') == std::string::npos && !Exists(Full))
      Full += "." + KytToUtf8(FDefaultExt);
    const TKytString shown = DisplayFileName(Full);
    std::string parent = Full.substr(0, Full.find_last_of('/') + 1);
    // Checked for opening and saving alike, whatever the options say.
    if (!IsFolder(parent.empty() ? "/" : parent)) {
      MessageDlg(Format(u"%s\nThe folder does not exist.\nCheck the path and try again.", {shown}), mtWarning, {mbOK});
      return false;
    }
    const bool exists = Exists(Full);
    // Without ofFileMustExist the open dialog also returns paths that do not exist.
    if (!FSaving && !exists && FOptions.Contains(ofFileMustExist)) {
      MessageDlg(Format(u"%s\nFile not found.\nCheck the file name and try again.", {shown}), mtWarning, {mbOK});
      return false;
    }
    if (FSaving && exists && FOptions.Contains(ofOverwritePrompt) &&
        MessageDlg(Format(u"%s already exists.\nDo you want to replace it?", {shown}), mtWarning, mbYesNo) != mrYes)
      return false;
    return true;
  }

  bool FSaving;
  TKytString FDefaultExt;
  TOpenOptions FOptions;
  std::vector<std::pair<TKytString, TKytString>> FFilters;  // description, masks
  // Counted from 0, unlike the dialog's property.
  Integer FFilterIndex = 0;
  TKytString FTypedMask;
  TForm* FForm = nullptr;
  TEdit *FPathEdit = nullptr, *FNameEdit = nullptr;
  TDialogList* FList = nullptr;
  TComboBox* FFilterList = nullptr;
  HWND FLoader = 0;
  // Open only while part of the folder is unread; LoadChunk closes it at the end.
  DIR* FDir = nullptr;
  std::string FDirPath;
  std::vector<std::string> FChosen;
  bool FRestoring = false;  // while Refilter puts the selection back
  std::vector<TEntry> FEntries;
  std::vector<size_t> FShown;  // indexes of the entries the filter lets through
};

}  // namespace

// [SECTION] TOpenDialog

TOpenDialog::TOpenDialog(TComponent* AOwner) : TModalDialog(AOwner) {}

bool TOpenDialog::Execute() {
  // A dialog whose form is already up is not run a second time.
  if (Form()) return false;
  // OnShow comes before the properties are read, so its handler can still set the filter, title or
  // folder.
  if (FOnShow) FOnShow(this);
  TFileChooser chooser(Saving(), FTitle, FFilter, FFilterIndex, FDefaultExt, FOptions);
  std::string start = KytToUtf8(FInitialDir);
  TKytString name = FFileName;
  if (!FFileName.empty()) {
    // InitialDir wins over the folder in FileName: with it empty, "/tmp/a.txt" starts in /tmp and
    // proposes "a.txt".
    if (start.empty()) start = KytToUtf8(ExtractFilePath(FFileName));
    name = ExtractFileName(FFileName);
  }
  if (start.empty()) {
    char cwd[4096];
    start = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  // Start runs through the modal loop's own callback, so its messages appear once the form is set
  // up. The second callback copies the results out while the chooser still exists.
  const TModalEnd end = RunModalForm(
      chooser.Form(), [&] { chooser.Start(start, name); },
      [&] {
        FRawFiles = chooser.Chosen();
        FFiles->Clear();
        for (const std::string& f : FRawFiles) FFiles->Add(DisplayFileName(f));
        FRawFileName = FRawFiles.front();
        FFileName = DisplayFileName(FRawFileName);
        FFilterIndex = chooser.FilterIndex();
        return true;
      });
  // The dialog object itself may be gone here, so no member, OnClose included, may be touched.
  if (end == TModalEnd::DialogFreed) return false;
  if (FOnClose) FOnClose(this);
  return end == TModalEnd::Chosen;
}

KYT_DEFINE_CLASS(TOpenDialog)
void TOpenDialog::DefinePublished(TClassBuilder<TOpenDialog>& B) {
  using C = TOpenDialog;
  B.Prop(u"FileName", &C::FileName, &C::SetFileName)
      .Prop(u"InitialDir", &C::InitialDir, &C::SetInitialDir)
      .Prop(u"Filter", &C::Filter, &C::SetFilter)
      .Prop(u"FilterIndex", &C::FilterIndex, &C::SetFilterIndex)
      .Prop(u"DefaultExt", &C::DefaultExt, &C::SetDefaultExt)
      .Prop(u"Title", &C::Title, &C::SetTitle)
      .Prop(u"Options", &C::Options, &C::SetOptions)
      .Prop(u"OnShow", &C::OnShow, &C::SetOnShow)
      .Prop(u"OnClose", &C::OnClose, &C::SetOnClose);
}
// Saving differs only through Saving(), so there is nothing of its own to publish.
KYT_DEFINE_CLASS(TSaveDialog)
void TSaveDialog::DefinePublished(TClassBuilder<TSaveDialog>&) {}

}  // namespace kyt
