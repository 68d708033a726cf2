#pragma once
// A ZIP archive: entries in order with an index by name. Reads an archive by walking its
// local headers up to the first central directory record; writes local records, the
// central directory and the end record.
#include <cstdint>
#include <vector>
#include "kit/utils/ByteArray.h"
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"
#include "zip/FZipFile.h"

class IDataInput;
class IDataOutput;
class URLRequest;
class URLStream;

class FZip : public EventDispatcher {
    RT_CLASS(FZip)
public:
    // ---- Record signatures ----
    static constexpr uint32_t SIG_CENTRAL_FILE_HEADER = 0x02014B50u;
    static constexpr uint32_t SIG_SPANNING_MARKER = 0x30304B50u;
    static constexpr uint32_t SIG_LOCAL_FILE_HEADER = 0x04034B50u;
    static constexpr uint32_t SIG_DIGITAL_SIGNATURE = 0x05054B50u;
    static constexpr uint32_t SIG_END_OF_CENTRAL_DIRECTORY = 0x06054B50u;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY = 0x06064B50u;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR = 0x07064B50u;
    static constexpr uint32_t SIG_DATA_DESCRIPTOR = 0x08074B50u;
    static constexpr uint32_t SIG_ARCHIVE_EXTRA_DATA = 0x08064B50u;
    static constexpr uint32_t SIG_SPANNING = 0x08074B50u;

    explicit FZip(String filenameEncoding = "utf-8");

    // ---- Fields, in declaration order ----
    Ref<Array> filesList;       // FZipFile entries in archive order
    Ref<StringMap> filesDict;   // name -> FZipFile
    Ref<URLStream> urlStream;   // the stream of a running load
    String charEncoding;
    Ref<FZipFile> currentFile;
    Ref<ByteArray> ddBuffer;
    uint32_t ddSignature = 0;

    // True while a parse is under way.
    bool get_active() const { return _step != Step::Idle; }

    // ---- Reading ----
    // Reads the whole archive now, events included. Returns true when it was read up to a
    // stopping record ("complete"); false when the input ended early ("parseError" with
    // "EOF", entries read so far kept) or when the call was ignored (a parse or stream
    // already active). Format errors throw; get_lastError holds the reason of a failure.
    bool loadBytes(ByteArray* bytes);
    // The same over any data input set to little-endian from where it stands (a file stream
    // reads an archive without holding it in memory).
    bool loadInput(IDataInput* input);
    // Reads the archive behind the URL as its bytes arrive: "fileLoaded" per entry, then
    // "complete"; the stream's events are passed on as clones. Ignored while active.
    void load(URLRequest* request);
    // Stops a running streamed load; nothing when there is none.
    void close();
    // Entries whose data (known from the local header) is larger than bytes are handed out
    // with their data read past, not kept (FZipFile::get_contentSkipped): a reader of a
    // file takes such data from the file itself in pieces. 0, the default, keeps all.
    void set_skipContentOver(uint32_t bytes) { _skipContentOver = bytes; }
    // "EOF", the message of the error thrown by the last load, or "" after a success.
    String get_lastError() const { return _lastError; }

    int getFileCount();
    Ref<FZipFile> getFileAt(int index);
    Ref<FZipFile> getFileByName(const String& name);

    // ---- Building ----
    Ref<FZipFile> addFile(const String& name, ByteArray* content = nullptr, bool doCompress = true);
    // A name already present gets "(1)" prefixes until it is unique.
    Ref<FZipFile> addFileAt(uint32_t index, const String& name, ByteArray* content = nullptr, bool doCompress = true);
    Ref<FZipFile> addFileFromString(const String& name, const String& content, const String& charset = "utf-8",
                                    bool doCompress = true);
    // A name already present throws "File already exists: <name>. Please remove first."
    Ref<FZipFile> addFileFromStringAt(uint32_t index, const String& name, const String& content,
                                      const String& charset = "utf-8", bool doCompress = true);
    String checkFileName(const String& name);
    Ref<FZipFile> removeFileAt(uint32_t index);

    // ---- Writing ----
    // Local records with data, the central directory, the end record; the output's byte
    // order is restored afterwards. Throws, instead of writing a corrupt archive, when
    // there are more than 65,535 entries or an offset or size passes 4 GiB.
    void serialize(IDataOutput* output, bool includeAdler32 = false);

    // ---- Parse steps (the reader's state machine, over any data input) ----
    // Runs steps while they make progress; true when the parse reached a stopping record.
    bool parse(IDataInput* input);

private:
    enum class Step { Idle, Signature, Localfile, FindDataDescriptor, ValidateDataDescriptor };

    bool parseSignature(IDataInput* input);
    bool parseLocalfile(IDataInput* input);
    bool findDataDescriptor(IDataInput* input);
    // One byte of the descriptor search; true at a signature.
    bool scanDescriptorByte(uint8_t c);
    bool validateDataDescriptor(IDataInput* input);
    void onFileLoaded();
    void ensureList();
    void addEventHandlers();
    void removeEventHandlers();
    void defaultHandler(Ref<Event> event);
    void defaultErrorHandler(Ref<Event> event);
    void progressHandler(Ref<Event> event);

    Step _step = Step::Idle;
    String _lastError;
    // Bytes read after a false descriptor signature: searched again before more input, so
    // that a real signature starting among them is found even in a stream.
    std::vector<uint8_t> _rescan;
    uint32_t _skipContentOver = 0;
};
