// The pack's compressed stream format: a chunked container of LZRW or zlib
// blocks, the LZRW block codec and the zlib block wrappers.
//
// Container layout (all numbers 32-bit little-endian): the total, that is
// the sum over the chunks of 4 + encoded size, then per chunk its encoded
// size and the encoded bytes. Neither the number of chunks nor the size of
// the source is recorded.
//
// LZRW block: a leading byte $80 (stored: the source bytes follow) or $40
// (compressed), then groups of a 16-bit control word (high byte first, one
// bit per item, top bit first) and up to 16 items: a 0 bit is a literal
// byte; a 1 bit is either a match of 3 to 18 bytes at a distance of 1 to
// 4095 (two bytes: distance << 4 | length - 3) or, with distance 0, a run
// of 16 to 4111 copies of one byte (four bytes: 0, (count - 16) as 16 bits,
// the byte).
//
// Integrity: a zlib block ends with the Adler-32 checksum of its data, so a
// damaged zlib chunk is refused. The LZRW format carries no checksum: a
// damaged LZRW block is refused only when its damage breaks the structure
// (an item cut short, a match before the start, a block that decodes past
// its chunk); otherwise it decodes to wrong bytes without an error. Where
// the data must arrive intact, use ctZLib.
//
// Loading holds every size field against what was read (see
// KytLoadCompressedStream). What no size field can show is a total that
// leaves out whole chunks at the end: the container then reads as a shorter
// stream.
#pragma once

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

// Raised with "LZRW Error!" for a corrupt LZRW block and with
// "Compression error <code>" for a failing zlib call.
KYT_DECLARE_EXCEPTION(EKytCompressionError, Exception);

enum TKytCompressionType : Byte { ctLZRW = 0, ctZLib = 1 };

// Source bytes per chunk of the container.
inline constexpr Integer KytLZRWChunkSize = 32781;
inline constexpr Integer KytZLibChunkSize = 32767;

// Compresses one block of SourceSize bytes. Dest must hold SourceSize + 1
// bytes (a block that does not shrink is stored behind the byte $80).
// Answers the encoded size. A block of 65,535 bytes that does not shrink
// has no 16-bit size for its stored form: EKytCompressionError
// "LZRW Error!" is raised (the containers' chunks are far smaller).
Word KytLZRWCompress(const Byte* Source, Byte* Dest, Word SourceSize);
// Decodes one block of Size bytes into Dest, which holds DestSize bytes.
// Answers the decoded size. Raises EKytCompressionError "LZRW Error!" for a
// block that is cut short (also where the control word still announces an
// item), refers to data before the start of the output or does not fit into
// Dest.
Word KytLZRWDecompress(const Byte* Source, Byte* Dest, Word Size, Word DestSize);

// zlib blocks (deflate at level 9 with header and Adler-32 trailer). Dest is
// the output buffer: an empty one is allocated by the call and trimmed to the
// result; a given one is written from its start, enlarged when it is too
// small and keeps its size otherwise. Both answer the number of bytes in
// Dest that make the result. Failures raise EKytCompressionError
// "Compression error <code>" after releasing Dest.
Integer KytZLibCompress(const Byte* Source, std::vector<Byte>& Dest, Integer SourceSize);
// Decoding refuses (code -3, Z_DATA_ERROR) a stream that decodes to more
// than MaxSize bytes, KytZLibChunkSize (the most a chunk of the writer
// holds) unless given, or -1 for no limit; and a block with bytes after the
// end of its zlib stream.
Integer KytZLibDecompress(const Byte* Source, std::vector<Byte>& Dest, Integer Size);
Integer KytZLibDecompress(const Byte* Source, std::vector<Byte>& Dest, Integer Size, Integer MaxSize);

// Writes up to size bytes of src, from its position, as a container of
// cType blocks at the target's position. Each chunk reads a full chunk's
// worth (not limited to what is left of size) until src is exhausted.
void KytSaveCompressedStream(TStream& src, TStream& target, Int64 size, TKytCompressionType cType);
// Reads a container at the position of src and writes the decoded bytes to
// target. A cType other than ctZLib means LZRW. Reading past the end of src
// raises EReadError. EKytCompressionError ("LZRW Error!", or "Compression
// error -3" for zlib) is raised for a corrupt block and for size fields that
// disagree with what was read: a negative total or one that is not the sum
// of its chunks, a chunk larger than what the total leaves or than the
// codec's largest encoded chunk, a chunk that decodes to more than the
// codec's chunk size, one before the last that decodes to less, and an
// LZRW block marked compressed that is larger than what it decodes to.
void KytLoadCompressedStream(TStream& src, TStream& target, TKytCompressionType cType);

}  // namespace kyt
