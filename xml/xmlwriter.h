// The UTF-16 output of the XML writer: a buffer of code units that is
// handed on block by block, either appended to a string (the XML text of a
// node) or written to a stream as UTF-16 LE (saving a document in that
// encoding). Documents saved in the ANSI code page or UTF-8 are written as
// bytes by a writer of their own (xml/xmlwriter.cpp) through the same
// layout code.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "xml/unicode.h"

namespace kyt {

class TKytXmlWriter {
 public:
  // Appends to aTarget.
  explicit TKytXmlWriter(TKytString& aTarget);
  // Writes UTF-16 LE for aStream. Output that would begin with the bytes of
  // a byte-order mark (U+0000 after the UTF-16 mark reads as UTF-32) has its
  // first character written as a character reference, so that it reads back
  // as written.
  explicit TKytXmlWriter(TStream& aStream);
  TKytXmlWriter(const TKytXmlWriter&) = delete;
  TKytXmlWriter& operator=(const TKytXmlWriter&) = delete;

  // From now on the encoded bytes are appended to aHeld instead of being
  // written to the stream, which the caller does when all went well.
  void HoldOutput(std::vector<Byte>& aHeld) { FHeld = &aHeld; }
  // Hands on everything still buffered. Without it the end of the output is
  // dropped (as when an error interrupts the writing).
  void Finish();

  void Put(char16_t c) {
    if (FPos == FEnd) Spill();
    *FPos++ = c;
  }
  void Put(std::u16string_view s) {
    if (static_cast<size_t>(FEnd - FPos) < s.size()) return PutLong(s);
    std::memcpy(FPos, s.data(), s.size() * sizeof(char16_t));
    FPos += s.size();
  }
  // The text with '"', '&', '<' and '>' written as entities.
  void PutEscaped(std::u16string_view s);
  // The decimal digits of v.
  void PutInt(Int64 v);

  // Code units written so far.
  Int64 Position() const { return FHanded + (FPos - FBuf.get()); }
  // True when the last two code units written are CR LF.
  bool EndsWithCRLF() const { return Last(2) == u'\r' && Last(1) == u'\n'; }

  // The white-space rule of the outermost element being written, which its
  // descendants share: set by the first element (or document) entered.
  Integer FRuleDepth = 0;
  bool FPreserve = false;

 private:
  enum class TTarget : Byte { String, Utf16LE };

  void PutLong(std::u16string_view s);
  // Makes room in the buffer by handing on its content.
  void Spill() { HandOn(); }
  void HandOn();
  // Unit k from the end (1 = the last one); 0 before the start.
  char16_t Last(int k) const {
    const Int64 n = FPos - FBuf.get();
    if (n >= k) return FPos[-k];
    return FTail[2 - (k - n)];
  }

  void EncodeUtf16LE(const char16_t* s, size_t n);
  void Encode(const char16_t* s, size_t n);
  void WriteBytes(const void* p, size_t n);

  TTarget FTarget;
  TKytString* FString = nullptr;
  TStream* FStream = nullptr;
  std::vector<Byte>* FHeld = nullptr;
  std::unique_ptr<char16_t[]> FBuf;
  char16_t* FPos;
  char16_t* FEnd;
  std::unique_ptr<Byte[]> FBytes;  // encoded block (big-endian machines)
  Int64 FHanded = 0;               // units handed on before the buffer's first
  char16_t FTail[2] = {0, 0};      // the last two units handed on
  bool FCheckStart = false;        // the start of the output is still to be checked for a mark
};

}  // namespace kyt
