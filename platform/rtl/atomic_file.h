// Files written in full or not at all. The data goes to a fresh temporary
// file in the target's folder; only when all of it is written and flushed to
// the disk is the temporary file renamed over the target, so a failure on
// the way (a full disk, an exception of the writer) leaves an existing file
// as it was and no temporary file behind. Every file the pack saves goes
// through here.
#pragma once

#include <functional>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

class TAtomicFileStream : public TStream {
 public:
  // Creates the temporary file beside aFileName (a symbolic link is
  // followed: the file it names is replaced). Raises nothing: Opened()
  // tells whether it could be made, and Error() why not (an errno value).
  // An existing target that is a folder or cannot be written counts as a
  // failure too, as opening it for writing would.
  explicit TAtomicFileStream(const TKytString& aFileName);
  // Without Commit the temporary file is removed and the target untouched.
  ~TAtomicFileStream() override;
  TAtomicFileStream(const TAtomicFileStream&) = delete;
  TAtomicFileStream& operator=(const TAtomicFileStream&) = delete;

  bool Opened() const { return FHandle >= 0; }
  int Error() const { return FError; }
  const TKytString& FileName() const { return FFileName; }

  Int64 Read(void* aBuffer, Int64 aCount) override;
  Int64 Write(const void* aBuffer, Int64 aCount) override;
  Int64 Seek(Int64 anOffset, TSeekOrigin anOrigin) override;
  void SetSize(Int64 aNewSize) override;

  // Flushes the data to the disk and puts the file in place of the target
  // (keeping an existing target's permissions). Raises EWriteError "Stream
  // write error" when a write fell short, the flush fails or the rename
  // fails; the target then stays as it was.
  void Commit();

 private:
  void Discard();

  TKytString FFileName;
  std::string FTarget;  // the file to replace, links resolved
  std::string FTemp;
  int FHandle = -1;
  int FError = 0;
  bool FShortWrite = false;
};

// Saves a file through aWrite, all or nothing. Raises EFCreateError
// "Cannot create file "%s". <reason>" when the file cannot be created,
// whatever aWrite raises, and EWriteError from Commit.
void KytSaveFileAtomically(const TKytString& aFileName, const std::function<void(TStream&)>& aWrite);

}  // namespace kyt
