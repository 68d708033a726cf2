/*
 * Reads a ZIP archive record by record and writes one from a list of entries. Reading is a state
 * machine run by parse: its place is kept in _step, so a streamed load can pause when bytes run
 * out and go on at the next progress event, while loadBytes and loadInput run the same steps over
 * input they are handed. Finished entries pass through onFileLoaded into filesList, which holds
 * the order, and filesDict, which serves lookup by name. A new load is accepted only while _step
 * is Idle and no stream is held. Writing walks filesList alone.
 */
#include "zip/FZip.h"

#include <algorithm>

#include "kit/display/Error.h"
#include "kit/utils/IDataInput.h"
#include "kit/utils/IDataOutput.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLStream.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "zip/FZipErrorEvent.h"
#include "zip/FZipEvent.h"
#include "zip/ZipText.h"

namespace {

// Signatures that end the walk over local records. An archive that begins with the end record
// therefore loads as complete with no entries.
bool isStopSignature(uint32_t s) {
    switch (s) {
    case FZip::SIG_CENTRAL_FILE_HEADER:
    case FZip::SIG_SPANNING_MARKER:
    case FZip::SIG_DIGITAL_SIGNATURE:
    case FZip::SIG_END_OF_CENTRAL_DIRECTORY:
    case FZip::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY:
    case FZip::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR:
    case FZip::SIG_DATA_DESCRIPTOR:  // also SIG_SPANNING
    case FZip::SIG_ARCHIVE_EXTRA_DATA:
        return true;
    default:
        return false;
    }
}

// The support runtime's truth test of a name: "" and "false" are false.
bool nameIsTrue(const String& name) { return !name.empty() && name != "false"; }

// Thrown values need not be Error objects; any other value is reported by its text.
String messageOf(const DynamicException& e) {
    Error* err = asError(e.value());
    return err ? err->message : e.value().toString();
}

// Puts the output's byte order back however serialisation ends.
struct EndianRestore {
    IDataOutput* out;
    String saved;
    ~EndianRestore() { out->set_endian(saved); }
};

}  // namespace

FZip::FZip(String filenameEncoding) : charEncoding(std::move(filenameEncoding)) {}

// ---- Reading ----

bool FZip::loadBytes(ByteArray* bytes) {
    // Tested before the position is reset, so an ignored call leaves the array's position alone.
    if (urlStream || _step != Step::Idle) return false;
    if (!bytes) throwFault(Fault::NullObjectReference);
    bytes->set_position(0);
    return loadInput(bytes);
}

bool FZip::loadInput(IDataInput* input) {
    if (urlStream || _step != Step::Idle) return false;
    if (!input) throwFault(Fault::NullObjectReference);
    filesList = make<Array>();
    filesDict = make<StringMap>();
    // ZIP numbers are stored low byte first; the signature reads in parseSignature depend on this
    // order.
    input->set_endian(ByteArray::ENDIAN_LITTLE);
    _step = Step::Signature;
    _lastError.clear();
    bool done;
    try {
        // True means a stopping record was reached; false means the input ran out in the middle of
        // a step.
        done = parse(input);
    } catch (const DynamicException& e) {
        _lastError = messageOf(e);
        throw;
    }
    if (done) {
        dispatchEvent(make<Event>(Event::COMPLETE));
        return true;
    }
    // Kept as before: the archive stays active, so later loads on it are ignored.
    _lastError = "EOF";
    dispatchEvent(make<FZipErrorEvent>(FZipErrorEvent::PARSE_ERROR, "EOF"));
    return false;
}

void FZip::load(URLRequest* request) {
    if (urlStream || _step != Step::Idle) return;
    urlStream = make<URLStream>();
    urlStream->set_endian(ByteArray::ENDIAN_LITTLE);
    // The handlers go on before the stream starts, so that none of its events is missed.
    addEventHandlers();
    filesList = make<Array>();
    filesDict = make<StringMap>();
    _lastError.clear();
    _step = Step::Signature;
    urlStream->load(request);
}

void FZip::close() {
    if (!urlStream) return;
    // Going Idle also tells parseLocalfile to stop when a "fileLoaded" listener makes this call in
    // the middle of a parse.
    _step = Step::Idle;
    // Must run while urlStream is still set, since the handlers are taken off through it.
    removeEventHandlers();
    // The local reference keeps the stream alive until it is closed. The member is cleared first,
    // so a nested call to close finds nothing to do.
    Ref<URLStream> stream = urlStream;
    urlStream = nullptr;
    stream->close();
}

void FZip::addEventHandlers() {
    urlStream->addEventListener("complete", bindMethod(this, &FZip::defaultHandler));
    urlStream->addEventListener("open", bindMethod(this, &FZip::defaultHandler));
    urlStream->addEventListener("httpStatus", bindMethod(this, &FZip::defaultHandler));
    urlStream->addEventListener("ioError", bindMethod(this, &FZip::defaultErrorHandler));
    urlStream->addEventListener("securityError", bindMethod(this, &FZip::defaultErrorHandler));
    urlStream->addEventListener("progress", bindMethod(this, &FZip::progressHandler));
}

// Mirrors addEventHandlers pair by pair: a listener added there but not removed here would stay on
// the stream after close.
void FZip::removeEventHandlers() {
    urlStream->removeEventListener("complete", bindMethod(this, &FZip::defaultHandler));
    urlStream->removeEventListener("open", bindMethod(this, &FZip::defaultHandler));
    urlStream->removeEventListener("httpStatus", bindMethod(this, &FZip::defaultHandler));
    urlStream->removeEventListener("ioError", bindMethod(this, &FZip::defaultErrorHandler));
    urlStream->removeEventListener("securityError", bindMethod(this, &FZip::defaultErrorHandler));
    urlStream->removeEventListener("progress", bindMethod(this, &FZip::progressHandler));
}

// Only passes the event on; the bytes of a streamed load are parsed in progressHandler.
void FZip::defaultHandler(Ref<Event> event) { dispatchEvent(event->clone()); }

void FZip::defaultErrorHandler(Ref<Event> event) {
    if (!event) return;
    // The same failure as the event, checkable after the fact.
    _lastError = event->type;
    // Closing first leaves the archive idle, so a listener of the error may start another load at
    // once.
    close();
    dispatchEvent(event->clone());
}

void FZip::progressHandler(Ref<Event> event) {
    if (!event) return;
    dispatchEvent(event->clone());
    // Read after the dispatch above, because a listener may have closed the archive. The reference
    // also keeps the stream alive if a listener closes it during parse.
    Ref<URLStream> stream = urlStream;
    if (!stream) return;
    try {
        if (parse(stream.get())) {
            // Takes the handlers off before "complete" goes out, so the stream's own later
            // "complete" is not passed on as a second one.
            close();
            dispatchEvent(make<Event>(Event::COMPLETE));
        }
    } catch (const DynamicException& e) {
        _lastError = messageOf(e);
        close();
        // With no listener for the parse error the exception goes on to the caller, so the failure
        // does not pass unnoticed.
        if (!hasEventListener(FZipErrorEvent::PARSE_ERROR)) throw;
        dispatchEvent(make<FZipErrorEvent>(FZipErrorEvent::PARSE_ERROR, _lastError));
    }
}

bool FZip::parse(IDataInput* input) {
    // Each step returns true when another step can follow and false when it needs more input.
    // After a stopping record the Idle case ends the loop, so the result tells "finished" from
    // "waiting for bytes".
    for (;;) {
        bool more = false;
        switch (_step) {
        case Step::Idle: more = false; break;
        case Step::Signature: more = parseSignature(input); break;
        case Step::Localfile: more = parseLocalfile(input); break;
        case Step::FindDataDescriptor: more = findDataDescriptor(input); break;
        case Step::ValidateDataDescriptor: more = validateDataDescriptor(input); break;
        }
        if (!more) break;
    }
    return _step == Step::Idle;
}

bool FZip::parseSignature(IDataInput* input) {
    // Nothing is consumed until all four bytes are there, so a signature split between two
    // progress events is read whole later.
    if (input->get_bytesAvailable() < 4) return false;
    // In little-endian order the bytes 50 4B 03 04 give 0x04034B50, the local file header.
    uint32_t s = input->readUnsignedInt();
    if (s == SIG_LOCAL_FILE_HEADER) {
        currentFile = make<FZipFile>(charEncoding);
        // Set before the entry parses anything, as the limit decides whether its data is kept.
        currentFile->set_skipContentOver(_skipContentOver);
        _step = Step::Localfile;
        return true;
    }
    if (isStopSignature(s)) {
        _step = Step::Idle;
        return true;
    }
    Error::raise("Unknown record signature: 0x" + ZipText::radix16(s));
}

bool FZip::parseLocalfile(IDataInput* input) {
    // False leaves _step at Localfile, so the next call goes on with the same entry.
    if (!currentFile->parse(input)) return false;
    // With a data descriptor the sizes follow the data, so the end of the data has to be found by
    // searching. The search state is reset here for each such entry, because it otherwise lasts
    // from one call to the next.
    if (currentFile->get_hasDataDescriptor()) {
        _step = Step::FindDataDescriptor;
        ddBuffer = make<ByteArray>();
        ddSignature = 0;
        _rescan.clear();
        return true;
    }
    onFileLoaded();
    if (_step == Step::Idle) return false;  // a listener closed the archive
    _step = Step::Signature;
    return true;
}

// Feeds one byte to the search. The newest byte enters at the top: 50, 4B, 07, 08 give 0x50000000,
// 0x4B500000, 0x074B5000 and 0x08074B50, which matches.
bool FZip::scanDescriptorByte(uint8_t c) {
    ddSignature = (ddSignature >> 8) | (uint32_t(c) << 24);
    if (ddSignature == SIG_DATA_DESCRIPTOR) {
        // The first three signature bytes were already stored as data and are taken off again; the
        // fourth was not written. Because ddSignature starts at 0, a match takes four real bytes,
        // so the buffer holds at least three.
        ddBuffer->set_length(ddBuffer->get_length() - 3);
        _step = Step::ValidateDataDescriptor;
        return true;
    }
    ddBuffer->writeByte(int(c));
    return false;
}

bool FZip::findDataDescriptor(IDataInput* input) {
    // These bytes came before whatever the input now holds, so they are searched first. Those
    // behind a match stay in _rescan for validateDataDescriptor.
    while (!_rescan.empty()) {
        uint8_t c = _rescan.front();
        _rescan.erase(_rescan.begin());
        if (scanDescriptorByte(c)) return true;
    }
    if (auto* bytes = dynamic_cast<ByteArray*>(input)) {
        // Same search over the array's memory, without a call per byte.
        const uint8_t* p = bytes->data();
        size_t start = bytes->get_position(), end = bytes->size();
        for (size_t i = start; i < end; ++i) {
            ddSignature = (ddSignature >> 8) | (uint32_t(p[i]) << 24);
            if (ddSignature == SIG_DATA_DESCRIPTOR) {
                // Copies up to but not including the matching byte, then drops three. With start
                // 100 and a signature at 150 to 153, 53 bytes are copied, 50 remain and the
                // position becomes 154. If the signature began in an earlier call, the drop
                // reaches into bytes stored then.
                ddBuffer->writeRaw(p + start, i - start);
                ddBuffer->set_length(ddBuffer->get_length() - 3);
                bytes->set_position(uint32_t(i + 1));
                _step = Step::ValidateDataDescriptor;
                return true;
            }
        }
        // No match yet: everything read is kept as data, and ddSignature carries the last bytes
        // over, so a signature split between two inputs is still found.
        if (end > start) ddBuffer->writeRaw(p + start, end - start);
        bytes->set_position(uint32_t(std::max(start, end)));
        return false;
    }
    while (input->get_bytesAvailable() > 0)
        if (scanDescriptorByte(uint8_t(input->readUnsignedByte()))) return true;
    return false;
}

bool FZip::validateDataDescriptor(IDataInput* input) {
    // A local header with 64-bit sizes is followed by a descriptor with 64-bit sizes.
    bool wide = currentFile->hasZip64Sizes();
    // Four bytes of CRC and two sizes, of eight bytes each (20) or four bytes each (12).
    size_t need = wide ? 20 : 12;
    // Nothing is taken until the whole descriptor is there; the step is simply tried again with
    // more input.
    if (_rescan.size() + input->get_bytesAvailable() < need) return false;
    uint8_t raw[20];
    size_t fromRescan = std::min(need, _rescan.size());
    std::copy(_rescan.begin(), _rescan.begin() + fromRescan, raw);
    // This empties _rescan: it never holds more than need bytes, and a match inside it has used up
    // four. An accepted descriptor therefore leaves the input exactly at the next record.
    _rescan.erase(_rescan.begin(), _rescan.begin() + fromRescan);
    for (size_t i = fromRescan; i < need; ++i) raw[i] = uint8_t(input->readUnsignedByte());
    size_t at = 0;
    // Puts the numbers together by hand, low byte first, since the bytes may come partly from
    // _rescan and partly from the input.
    auto next = [&] {
        uint32_t v = uint32_t(raw[at]) | uint32_t(raw[at + 1]) << 8 | uint32_t(raw[at + 2]) << 16 |
                     uint32_t(raw[at + 3]) << 24;
        at += 4;
        return v;
    };
    // The order of these calls is the order of the fields: CRC, compressed size, uncompressed
    // size, each low half first.
    uint32_t crc = next();
    uint32_t csLow = next(), csHigh = wide ? next() : 0;
    uint32_t usLow = next(), usHigh = wide ? next() : 0;
    // A descriptor counts as real only if its compressed size equals the number of bytes
    // collected. After 50 bytes, a size of 50 is accepted, while 120 means the signature was part
    // of the data.
    if (csHigh == 0 && usHigh == 0 && csLow == ddBuffer->get_length()) {
        // The descriptor's values must be in the entry before parseContent runs, and the buffer
        // must be read from its start.
        ddBuffer->set_position(0);
        currentFile->_crc32 = crc;
        currentFile->_sizeCompressed = csLow;
        currentFile->_sizeUncompressed = usLow;
        currentFile->parseContent(ddBuffer.get());
        onFileLoaded();
        _step = Step::Signature;
        return true;
    }
    // The signature was part of the data: keep it, and search again from the byte after it,
    // since a real signature may start among the bytes just read.
    static const uint8_t sig[4] = {0x50, 0x4B, 0x07, 0x08};
    ddBuffer->writeRaw(sig, 4);
    // Put at the front, to be searched before any new input. For a narrow descriptor that is 12
    // bytes, which become data unless a signature turns up among them.
    _rescan.insert(_rescan.begin(), raw, raw + need);
    // Starting afresh loses nothing: 50 occurs only at the front of the signature, so no new one
    // can begin inside the old.
    ddSignature = 0;
    _step = Step::FindDataDescriptor;
    return true;
}

void FZip::onFileLoaded() {
    Ref<FZipFile> file = currentFile;
    // The entry is listed and indexed before the event goes out, so a listener can already find
    // it. If a name occurs twice, the list keeps both entries and the index the later one.
    filesList->push(Dynamic(file));
    if (nameIsTrue(file->_filename)) filesDict->map.set(file->_filename, Dynamic(file));
    dispatchEvent(make<FZipEvent>(FZipEvent::FILE_LOADED, file));
    currentFile = nullptr;
}

int FZip::getFileCount() { return filesList ? filesList->length() : 0; }

Ref<FZipFile> FZip::getFileAt(int index) {
    if (!filesList) return nullptr;
    return filesList->get(index).asRef<FZipFile>();
}

// Entries read with an empty name or the name "false" are not in the index; getFileAt reaches
// them.
Ref<FZipFile> FZip::getFileByName(const String& name) {
    if (!filesDict) return nullptr;
    return filesDict->map.get(name).asRef<FZipFile>();
}

// ---- Building ----

void FZip::ensureList() {
    if (!filesList) filesList = make<Array>();
}

// Adds prefixes until the name is free: if "a.txt" and "(1)a.txt" are taken, the result is
// "(1)(1)a.txt".
String FZip::checkFileName(const String& name) {
    String n = name;
    while (filesDict && filesDict->map.has(n)) n = "(1)" + n;
    return n;
}

Ref<FZipFile> FZip::addFile(const String& name, ByteArray* content, bool doCompress) {
    // The current count as index puts the entry at the end.
    return addFileAt(uint32_t(getFileCount()), name, content, doCompress);
}

Ref<FZipFile> FZip::addFileAt(uint32_t index, const String& name, ByteArray* content, bool doCompress) {
    ensureList();
    String n = name;
    if (!filesDict) filesDict = make<StringMap>();
    else if (filesDict->map.has(n)) n = checkFileName(n);
    auto file = make<FZipFile>();
    // The entry carries the adjusted name, the same one it is indexed under below.
    file->set_filename(n);
    file->setContent(content, doCompress);
    auto& items = filesList->items;
    // The index is unsigned: a negative one from dynamic code counts as past the end.
    if (index >= items.size()) items.push_back(Dynamic(file));
    else items.insert(items.begin() + index, Dynamic(file));
    filesDict->map.set(n, Dynamic(file));
    return file;
}

Ref<FZipFile> FZip::addFileFromString(const String& name, const String& content, const String& charset,
                                      bool doCompress) {
    return addFileFromStringAt(uint32_t(getFileCount()), name, content, charset, doCompress);
}

Ref<FZipFile> FZip::addFileFromStringAt(uint32_t index, const String& name, const String& content,
                                        const String& charset, bool doCompress) {
    ensureList();
    if (!filesDict) filesDict = make<StringMap>();
    else if (filesDict->map.has(name)) Error::raise("File already exists: " + name + ". Please remove first.");
    // Reached only when the name is free, so a refused call adds no entry.
    auto file = make<FZipFile>();
    file->set_filename(name);
    file->setContentAsString(content, charset, doCompress);
    auto& items = filesList->items;
    if (index >= items.size()) items.push_back(Dynamic(file));
    else items.insert(items.begin() + index, Dynamic(file));
    filesDict->map.set(name, Dynamic(file));
    return file;
}

Ref<FZipFile> FZip::removeFileAt(uint32_t index) {
    if (!filesList || !filesDict || index >= filesList->items.size()) return nullptr;
    // This reference keeps the entry alive for the caller once the list has let go of it.
    Ref<FZipFile> file = filesList->items[index].asRef<FZipFile>();
    if (!file) return nullptr;
    filesList->items.erase(filesList->items.begin() + index);
    filesDict->map.remove(file->_filename);
    return file;
}

// ---- Writing ----

void FZip::serialize(IDataOutput* output, bool includeAdler32) {
    // With no entries nothing is written, not even an end record.
    if (!output || !filesList || filesList->items.empty()) return;
    // filesList is an open array, so items that are not entries are left out here and in the loop
    // below; the count must match the records written.
    size_t count = 0;
    for (auto& item : filesList->items)
        if (item.as<FZipFile>()) ++count;
    // The end record counts entries in 16 bits; ZIP64 is not written.
    if (count > 0xFFFF)
        Error::raise("Too many entries for a ZIP archive: " + std::to_string(count) + " (at most 65535).");
    EndianRestore restore{output, output->get_endian()};
    output->set_endian(ByteArray::ENDIAN_LITTLE);
    // Collects the central directory during the same pass, as it has to follow all the local
    // records.
    auto central = make<ByteArray>();
    central->setLittleEndian(true);
    uint64_t offset = 0;
    for (auto& item : filesList->items) {
        FZipFile* file = item.as<FZipFile>();
        if (!file) continue;
        if (offset > 0xFFFFFFFFull)
            Error::raise("The archive passes 4 GiB before file " + file->_filename + "; ZIP64 is not supported.");
        // The central record needs the offset at which the local record starts, so it is written
        // before offset moves on. If the first local record takes 100 bytes, the entries get
        // offsets 0 and 100.
        file->serialize(central.get(), includeAdler32, true, uint32_t(offset));
        offset += file->serialize(output, includeAdler32);
    }
    // The test in the loop runs before each entry, so the growth from the last one is checked
    // here.
    if (offset > 0xFFFFFFFFull) Error::raise("The archive passes 4 GiB; ZIP64 is not supported.");
    if (central->get_length() > 0) output->writeBytes(central.get());
    output->writeUnsignedInt(SIG_END_OF_CENTRAL_DIRECTORY);
    // Both disk numbers are 0 because the archive is a single volume; for the same reason the
    // count is written twice, for this disk and for the whole archive.
    output->writeShort(0);
    output->writeShort(0);
    output->writeShort(int(count));
    output->writeShort(int(count));
    output->writeUnsignedInt(central->get_length());
    // All local records come first, so their total length is where the central directory starts.
    output->writeUnsignedInt(uint32_t(offset));
    // Length of the archive comment: none.
    output->writeShort(0);
}

RT_REGISTER_CLASS(FZip, "nosk.fzip.FZip", EventDispatcher) {
    b.ctor<String>({Dynamic("utf-8")});
    RT_FIELD(filesList);
    RT_FIELD(filesDict);
    RT_FIELD(urlStream);
    RT_FIELD(charEncoding);
    RT_FIELD(currentFile);
    RT_FIELD(ddBuffer);
    RT_FIELD(ddSignature);
    RT_PROP_ONLY_READONLY(active);
    RT_PROP_ONLY_READONLY(lastError);
    RT_METHOD(loadBytes);
    RT_METHOD(load);
    RT_METHOD(close);
    RT_METHOD(getFileCount);
    RT_METHOD(getFileAt);
    RT_METHOD(getFileByName);
    // The defaults belong to the last parameters: no content, and compression on.
    RT_METHOD(addFile, {Dynamic(), Dynamic(true)});
    RT_METHOD(addFileAt, {Dynamic(), Dynamic(true)});
    RT_METHOD(addFileFromString, {Dynamic("utf-8"), Dynamic(true)});
    RT_METHOD(addFileFromStringAt, {Dynamic("utf-8"), Dynamic(true)});
    RT_METHOD(checkFileName);
    RT_METHOD(removeFileAt);
    b.methodRaw("serialize", [](FZip* self, const DynArgs& a) {
        // A missing argument becomes null, and serialize then returns without writing.
        IDataOutput* out = a.empty() ? nullptr : a[0].as<IDataOutput>();
        self->serialize(out, a.size() > 1 && a[1].toBool());
        return Dynamic();
    });
    const std::pair<const char*, const uint32_t*> sigs[] = {
        {"SIG_CENTRAL_FILE_HEADER", &FZip::SIG_CENTRAL_FILE_HEADER},
        {"SIG_SPANNING_MARKER", &FZip::SIG_SPANNING_MARKER},
        {"SIG_LOCAL_FILE_HEADER", &FZip::SIG_LOCAL_FILE_HEADER},
        {"SIG_DIGITAL_SIGNATURE", &FZip::SIG_DIGITAL_SIGNATURE},
        {"SIG_END_OF_CENTRAL_DIRECTORY", &FZip::SIG_END_OF_CENTRAL_DIRECTORY},
        {"SIG_ZIP64_END_OF_CENTRAL_DIRECTORY", &FZip::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY},
        {"SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR", &FZip::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR},
        {"SIG_DATA_DESCRIPTOR", &FZip::SIG_DATA_DESCRIPTOR},
        {"SIG_ARCHIVE_EXTRA_DATA", &FZip::SIG_ARCHIVE_EXTRA_DATA},
        {"SIG_SPANNING", &FZip::SIG_SPANNING}};
    // The pointers lead to static class constants, so they stay valid after this local table is
    // gone.
    for (auto& s : sigs) b.staticConst(s.first, s.second);
}
