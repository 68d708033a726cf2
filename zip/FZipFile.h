#pragma once
// One entry of a ZIP archive: name, date, sizes, checksums, flags, extra-field blocks and
// content. Content stays raw-deflated until asked for; it is checked against the recorded
// CRC-32 and size when it is first handed out.
#include <cstdint>
#include "kit/utils/ByteArray.h"
#include "runtime/Containers.h"
#include "runtime/Date.h"

class IDataInput;
class IDataOutput;

class FZipFile : public Object {
    RT_CLASS(FZipFile)
public:
    // ---- Compression methods of the ZIP format ----
    static constexpr int COMPRESSION_NONE = 0;
    static constexpr int COMPRESSION_SHRUNK = 1;
    static constexpr int COMPRESSION_REDUCED_1 = 2;
    static constexpr int COMPRESSION_REDUCED_2 = 3;
    static constexpr int COMPRESSION_REDUCED_3 = 4;
    static constexpr int COMPRESSION_REDUCED_4 = 5;
    static constexpr int COMPRESSION_IMPLODED = 6;
    static constexpr int COMPRESSION_TOKENIZED = 7;
    static constexpr int COMPRESSION_DEFLATED = 8;
    static constexpr int COMPRESSION_DEFLATED_EXT = 9;
    static constexpr int COMPRESSION_IMPLODED_PKWARE = 10;

    // How content is deflated: both true from start-up; readable and writable by name.
    static bool HAS_UNCOMPRESS;
    static bool HAS_INFLATE;

    explicit FZipFile(String filenameEncoding = "utf-8");

    // Whether the stored data is raw-deflated.
    bool isCompressed = false;

    // ---- Properties ----
    Ref<Date> get_date() { return _date; }
    // Null stores the current date and time.
    Ref<Date> set_date(const Ref<Date>& value);
    String get_filename() { return _filename; }
    String set_filename(const String& value) { _filename = value; return value; }
    // The plain content itself (not a copy), inflated and checked on first access.
    // Throws for encrypted entries, a CRC-32 or size mismatch, or data that inflates
    // past the recorded size.
    Ref<ByteArray> get_content();
    Ref<ByteArray> set_content(const Ref<ByteArray>& value);
    bool get_hasDataDescriptor() { return _hasDataDescriptor; }
    String get_versionNumber() { return _versionNumber; }
    uint32_t get_sizeCompressed() { return _sizeCompressed; }
    uint32_t get_sizeUncompressed() { return _sizeUncompressed; }
    uint32_t get_crc32() const { return _crc32; }
    bool get_encrypted() const { return _encrypted; }

    // ---- Raw data, for writers that inflate an entry straight into a file ----
    // The data as stored (raw-deflated when isCompressed): not inflated, not checked, not copied.
    ByteArray& rawContent() { return *_content; }
    // Drops the stored data once it has been written out.
    void clearRawContent() { _content->clear(); }

    // ---- Content ----
    // Replaces the content with a copy of data (null or empty: no content) and records its
    // CRC-32; with doCompress it is raw-deflated at once.
    void setContent(ByteArray* data, bool doCompress = true);
    void setContentAsString(const String& value, const String& charset = "utf-8", bool doCompress = true);
    String getContentAsString(bool recompress = true, const String& charset = "utf-8");

    // ---- Writing ----
    // Writes the local record with its data, or the central directory record; returns its
    // byte length (0 for a null output). Throws when a name, extra field or comment does
    // not fit its 16-bit length.
    uint32_t serialize(IDataOutput* output, bool includeAdler32, bool centralDir = false,
                       uint32_t centralDirOffset = 0);

    // ---- Reading (the archive reader feeds the input, little-endian) ----
    // True when the entry is complete.
    bool parse(IDataInput* input);
    // Reads the compressed-size bytes of data (entries with a data descriptor).
    void parseContent(IDataInput* input);
    // Whether the local header carried 64-bit sizes (its data descriptor has 64-bit sizes too).
    bool hasZip64Sizes() const { return _zip64; }
    // Data larger than this (stored or deflated, sizes in the local header) is read past
    // instead of kept; 0 keeps all. Set before parse.
    void set_skipContentOver(uint32_t bytes) { _skipOver = bytes; }
    // The data was read past: the caller takes it from the archive itself, at the offset
    // where the entry's data ends less _sizeCompressed. The content cannot be asked for.
    bool get_contentSkipped() const { return _contentSkipped; }

    String toString() override;

private:
    // The archive reader fills the sizes and checksum from a data descriptor; the writer
    // stores the date as given (null included) and patches the figures after streaming.
    friend class FZip;
    friend class FZipWriter;

    // Fields, in declaration order
    int _versionHost = 0;
    String _versionNumber = "2.0";
    int _compressionMethod = COMPRESSION_DEFLATED;
    bool _encrypted = false;
    int _implodeDictSize = -1;
    int _implodeShannonFanoTrees = -1;
    int _deflateSpeedOption = -1;
    bool _hasDataDescriptor = false;
    bool _hasCompressedPatchedData = false;
    Ref<Date> _date;
    uint32_t _adler32 = 0;
    bool _hasAdler32 = false;
    int _sizeFilename = 0;
    int _sizeExtra = 0;
    String _filename;
    String _filenameEncoding;
    Ref<IntMap> _extraFields;  // header ID -> ByteArray of the block's data
    String _comment;
    Ref<ByteArray> _content;
    uint32_t _crc32 = 0;
    uint32_t _sizeCompressed = 0;
    uint32_t _sizeUncompressed = 0;

    enum class Step { Idle, Head, HeadExt, Content };

    void compress();
    void uncompress();
    void checkReadable();
    void verifyContent();
    void parseHead(IDataInput* input);
    void parseHeadExt(IDataInput* input);
    bool skippable() const;
    // Reads past up to the bytes available of the data; true when all of it is behind.
    bool skipContent(IDataInput* input);
    String encodeName(const String& text) const;
    [[noreturn]] void fail(const String& message) const;

    Step _step = Step::Head;
    bool _zip64 = false;
    // Content read from an archive is checked against _crc32 and the sizes once.
    bool _verifyPending = false;
    uint32_t _skipOver = 0;
    uint32_t _skipLeft = 0;
    bool _skipping = false, _contentSkipped = false;
};
