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
// block that is cut short, refers to data before the start of the output or
// does not fit into Dest.
Word KytLZRWDecompress(const Byte* Source, Byte* Dest, Word Size, Word DestSize);

// zlib blocks (deflate at level 9 with header and Adler-32 trailer). Dest is
// the output buffer: an empty one is allocated by the call and trimmed to the
// result; a given one is written from its start, enlarged when it is too
// small and keeps its size otherwise. Both answer the number of bytes in
// Dest that make the result. Failures raise EKytCompressionError
// "Compression error <code>" after releasing Dest.
Integer KytZLibCompress(const Byte* Source, std::vector<Byte>& Dest, Integer SourceSize);
Integer KytZLibDecompress(const Byte* Source, std::vector<Byte>& Dest, Integer Size);

// Writes up to size bytes of src, from its position, as a container of
// cType blocks at the target's position. Each chunk reads a full chunk's
// worth (not limited to what is left of size) until src is exhausted.
void KytSaveCompressedStream(TStream& src, TStream& target, Int64 size, TKytCompressionType cType);
// Reads a container at the position of src and writes the decoded bytes to
// target. A cType other than ctZLib means LZRW. Reading past the end of src
// raises EReadError; a chunk size outside 0..65535 or a corrupt block raises
// EKytCompressionError.
void KytLoadCompressedStream(TStream& src, TStream& target, TKytCompressionType cType);

}  // namespace kyt
