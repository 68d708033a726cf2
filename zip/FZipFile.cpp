/*
 * Holds one archive entry and moves it both ways between ZIP records and plain content. When
 * reading, parse resumes a step machine over header, name with extra fields, and data; get_content
 * and getContentAsString later inflate the data and check its size and CRC-32. When writing,
 * setContent records the CRC-32 and can deflate, and serialize emits the local or the central
 * record from the same fields. Both directions share _content, whose form isCompressed tells,
 * together with the sizes and checksums.
 */
#include "zip/FZipFile.h"

#include <algorithm>

#include "kit/display/Error.h"
#include "kit/utils/IDataInput.h"
#include "kit/utils/IDataOutput.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "zip/ChecksumUtil.h"
#include "zip/ZipText.h"

// These two flags choose the codec in compress, uncompress, serialize and parseContent. With
// either one true, _content holds raw deflate data while compressed; with both false it holds a
// zlib stream, which has 6 more bytes. Changing them while an entry is compressed would make its
// buffer be read in the wrong form.
bool FZipFile::HAS_UNCOMPRESS = true;
bool FZipFile::HAS_INFLATE = true;

namespace {
constexpr uint32_t kUnknown32 = 0xFFFFFFFFu;  // a size that lives in the 64-bit extra block
constexpr int kZip64ExtraId = 0x0001;
constexpr int kAdlerExtraId = 0xDADA;

// ZIP stores numbers low byte first, so the block built in serialize must do the same: ID 0x0001
// becomes the bytes 01 00.
Ref<ByteArray> littleEndianArray() {
    auto b = make<ByteArray>();
    b->setLittleEndian(true);
    return b;
}

// A UTF-8 name as its bytes: text reads replace ill-formed bytes, and a name must still
// name the file it was archived from.
String rawName(IDataInput* input, uint32_t size) {
    auto b = make<ByteArray>();
    if (size > 0) input->readBytes(b.get(), 0, size);
    return String(b->bytes().begin(), b->bytes().end());
}
}  // namespace

FZipFile::FZipFile(String filenameEncoding)
    : _filenameEncoding(std::move(filenameEncoding)), _extraFields(make<IntMap>()), _content(make<ByteArray>()) {}

void FZipFile::fail(const String& message) const { Error::raise(message); }

// Returns what was passed, not what was stored: null stores the current time but still returns
// null.
Ref<Date> FZipFile::set_date(const Ref<Date>& value) {
    _date = value ? value : Date::now();
    return value;
}

// ---- Content ----

void FZipFile::checkReadable() {
    // Encrypted data would come out as noise; refuse it rather than hand it out as plain.
    if (_encrypted) fail("File " + _filename + " is encrypted; encrypted entries are not supported.");
    if (_contentSkipped) fail("The data of file " + _filename + " was not kept.");
}

// Needs plain bytes in _content, so callers inflate first. The size is compared before the CRC-32
// because it costs nothing. The pending mark is cleared only after both checks pass, so content
// that fails is refused again on the next request.
void FZipFile::verifyContent() {
    if (!_verifyPending) return;
    if (_content->get_length() != _sizeUncompressed)
        fail("Size mismatch in file " + _filename + ": " + std::to_string(_content->get_length()) +
             " bytes instead of " + std::to_string(_sizeUncompressed) + ".");
    if (ChecksumUtil::crc32Of(_content->data(), _content->size()) != _crc32)
        fail("CRC-32 mismatch in file " + _filename + ".");
    _verifyPending = false;
}

// The order matters: refuse unreadable entries, inflate, then verify, since the recorded CRC-32
// and size describe the plain bytes.
Ref<ByteArray> FZipFile::get_content() {
    checkReadable();
    if (isCompressed) uncompress();
    verifyContent();
    return _content;
}

Ref<ByteArray> FZipFile::set_content(const Ref<ByteArray>& value) {
    setContent(value.get(), true);
    return value;
}

// The new checksum is taken from the plain bytes before compress runs, as ZIP requires. The
// caller's array is copied, but its position is moved to 0. Clearing the Adler-32 mark makes
// serialize compute a new one when it is asked for.
void FZipFile::setContent(ByteArray* data, bool doCompress) {
    // Replaces whatever was there: bytes, state and checksums.
    isCompressed = false;
    _contentSkipped = false;
    _verifyPending = false;
    _hasAdler32 = false;
    if (data && data->get_length() > 0) {
        data->set_position(0);
        // Passing the entry's own buffer skips the copy, which would otherwise assign a byte array
        // from its own range.
        if (data != _content.get()) _content->bytes().assign(data->bytes().begin(), data->bytes().end());
        _crc32 = ChecksumUtil::crc32Of(_content->data(), _content->size());
    } else {
        _content->clear();
        // The CRC-32 of no bytes is 0, so an empty entry still has a correct checksum.
        _crc32 = 0;
    }
    _content->set_position(0);
    // compress records both sizes itself. Without it the data is stored as it is, and the two
    // sizes are equal.
    if (doCompress) compress();
    else _sizeCompressed = _sizeUncompressed = _content->get_length();
}

// Follows the same steps as setContent, with the text encoded straight into the buffer. The
// checksum covers the encoded bytes, so the same text in another charset can give another CRC-32.
void FZipFile::setContentAsString(const String& value, const String& charset, bool doCompress) {
    _content->clear();
    isCompressed = false;
    _contentSkipped = false;
    _verifyPending = false;
    _hasAdler32 = false;
    _crc32 = 0;
    if (!value.empty()) {
        if (charset == "utf-8") _content->writeUTFBytes(value);
        else _content->writeMultiByte(value, charset);
        _crc32 = ChecksumUtil::crc32Of(_content->data(), _content->size());
    }
    _content->set_position(0);
    if (doCompress) compress();
    else _sizeCompressed = _sizeUncompressed = _content->get_length();
}

// Decodes the whole buffer from its start. With recompress, which is the default, the content is
// deflated again afterwards, even if the entry was stored plain before, and the recorded sizes are
// renewed. The checks have passed by then, so a later read inflates without verifying again.
String FZipFile::getContentAsString(bool recompress, const String& charset) {
    checkReadable();
    if (isCompressed) uncompress();
    verifyContent();
    _content->set_position(0);
    String text = charset == "utf-8" ? _content->readUTFBytes(_content->get_bytesAvailable())
                                     : _content->readMultiByte(_content->get_bytesAvailable(), charset);
    _content->set_position(0);
    if (recompress) compress();
    return text;
}

// Deflates the buffer in place and records both sizes. Does nothing when it is already compressed,
// as a second pass would deflate deflated data. Empty content stays uncompressed, so serialize
// writes it as stored with sizes of 0.
void FZipFile::compress() {
    if (isCompressed) return;
    if (_content->get_length() == 0) {
        _sizeCompressed = _sizeUncompressed = 0;
        return;
    }
    _content->set_position(0);
    // Must be read before the codec runs, because the buffer's length is the compressed one
    // afterwards.
    _sizeUncompressed = _content->get_length();
    if (HAS_INFLATE) {
        _content->deflate();
        _sizeCompressed = _content->get_length();
    } else if (HAS_UNCOMPRESS) {
        _content->compress(ByteArray::DEFLATE);
        _sizeCompressed = _content->get_length();
    } else {
        _content->compress(ByteArray::ZLIB);
        _sizeCompressed = _content->get_length() - 6;  // header and trailer are not stored
    }
    _content->set_position(0);
    isCompressed = true;
}

// Inflates the buffer in place; _sizeUncompressed must already hold the recorded size. If the
// codec throws, isCompressed stays true.
void FZipFile::uncompress() {
    if (!isCompressed) return;
    if (_content->get_length() == 0) {
        isCompressed = false;  // nothing stored; the recorded size and CRC-32 still decide
        return;
    }
    _content->set_position(0);
    // The recorded size bounds the output, so a small entry cannot inflate into gigabytes.
    try {
        if (HAS_INFLATE) _content->inflate(_sizeUncompressed);
        else if (HAS_UNCOMPRESS) _content->uncompress(ByteArray::DEFLATE, _sizeUncompressed);
        else _content->uncompress(ByteArray::ZLIB, _sizeUncompressed);
    } catch (const DynamicException& e) {
        // A thrown value need not be an Error; other values are reported by their text.
        Error* err = asError(e.value());
        fail("Bad compressed data in file " + _filename + ": " + (err ? err->message : e.value().toString()));
    }
    _content->set_position(0);
    isCompressed = false;
}

// ---- Writing ----

String FZipFile::encodeName(const String& text) const {
    // UTF-8 names go out byte for byte, just as rawName took them in; other encodings are
    // converted from the text.
    return _filenameEncoding == "utf-8" ? text : ByteArray::encodeText(text, _filenameEncoding);
}

// Writes one record: fixed header, then name, extra blocks and comment, then the data of a local
// record. The variable part is gathered in ba first, because its lengths stand in the header ahead
// of it. For the central record, centralDirOffset is where the entry's local record begins.
uint32_t FZipFile::serialize(IDataOutput* output, bool includeAdler32, bool centralDir, uint32_t centralDirOffset) {
    if (!output) return 0;
    // Without its data the record would be a corrupt one.
    if (_contentSkipped) fail("The data of file " + _filename + " was not kept.");

    // The variable part first, so that nothing is written when a length does not fit.
    auto ba = littleEndianArray();
    String name = encodeName(_filename);
    ba->writeUTFBytes(name);
    // Counted after encoding, since the header gives the name's length in bytes, not characters.
    uint32_t n = ba->get_length();
    // Each block goes out as ID, length and data, 4 bytes more than its data. Values that are not
    // byte arrays are passed over.
    for (int id : _extraFields->map.keys()) {
        ByteArray* block = _extraFields->map.get(id).as<ByteArray>();
        if (!block) continue;
        if (block->get_length() > 0xFFFF) fail("Extra field block too big in file " + _filename + ".");
        ba->writeShort(id);
        ba->writeShort(int(block->get_length()));
        ba->writeBytes(block);
    }
    // A four-byte Adler block that was read is kept in _adler32 and not in _extraFields, so it is
    // written here without a duplicate.
    if (includeAdler32) {
        if (!_hasAdler32) {
            // Checksums the plain bytes without touching the stored data, so that the sizes
            // already recorded stay true for the data written.
            if (isCompressed) {
                // Inflating works in place, so a copy is inflated and _content stays deflated. The
                // codec must match the one that filled the buffer.
                ByteArray plain(_content->bytes());
                if (HAS_INFLATE) plain.inflate(_sizeUncompressed);
                else if (HAS_UNCOMPRESS) plain.uncompress(ByteArray::DEFLATE, _sizeUncompressed);
                else plain.uncompress(ByteArray::ZLIB, _sizeUncompressed);
                _adler32 = ChecksumUtil::adler32Of(plain.data(), plain.size());
            } else {
                _adler32 = ChecksumUtil::adler32Of(_content->data(), _content->size());
            }
            _hasAdler32 = true;
        }
        // The block takes 8 bytes: 2 for the ID, 2 for the length and 4 for the value.
        ba->writeShort(kAdlerExtraId);
        ba->writeShort(4);
        ba->writeUnsignedInt(_adler32);
    }
    // The three lengths come from how far ba has grown. A 5-byte name with one Adler block gives n
    // = 5 and m = 13 - 5 = 8; in a central record a 3-byte comment then gives k = 16 - 5 - 8 = 3.
    uint32_t m = ba->get_length() - n;
    uint32_t k = 0;
    if (centralDir && !_comment.empty()) {
        ba->writeUTFBytes(encodeName(_comment));
        k = ba->get_length() - n - m;
    }
    // Checked before the first write to output: a length above 65535 would lose its high bits in
    // the 16-bit field, and readers would look for the data in the wrong place.
    if (n > 0xFFFF) fail("File name too long (" + std::to_string(n) + " bytes): " + _filename);
    if (m > 0xFFFF) fail("Extra field too long (" + std::to_string(m) + " bytes) in file " + _filename + ".");
    if (k > 0xFFFF) fail("Comment too long (" + std::to_string(k) + " bytes) in file " + _filename + ".");

    // The host goes in the high byte and the ZIP version in the low one. Host 3 gives 0x0314,
    // which parseHead splits back into 3 and "2.0".
    int version = (_versionHost << 8) | 20;
    // The central record differs at its start by its signature and by one more version field, the
    // version it was made by.
    if (centralDir) {
        output->writeUnsignedInt(0x02014B50u);
        output->writeShort(version);
    } else {
        output->writeUnsignedInt(0x04034B50u);
    }
    output->writeShort(version);
    // Bit 11 tells readers that the name and comment are UTF-8; parseHead tests the same bit. The
    // data descriptor bit is not set, as the sizes stand in this header.
    output->writeShort(_filenameEncoding == "utf-8" ? 0x0800 : 0);
    output->writeShort(isCompressed ? COMPRESSION_DEFLATED : COMPRESSION_NONE);
    Ref<Date> d = _date ? _date : Date::now();
    // Hours, minutes and half seconds take 5, 6 and 5 bits. 13:45:30 gives 26624 + 1440 + 15 =
    // 28079. An odd second is rounded down: 31 is stored as 15 and reads back as 30.
    output->writeShort((d->getHours() << 11) | (d->getMinutes() << 5) | (d->getSeconds() / 2));
    // 16 bits: the year field keeps (year - 1980) modulo 128.
    output->writeShort(((d->getFullYear() - 1980) << 9) | ((d->getMonth() + 1) << 5) | d->getDate());
    output->writeUnsignedInt(_crc32);
    output->writeUnsignedInt(_sizeCompressed);
    output->writeUnsignedInt(_sizeUncompressed);
    output->writeShort(int(n));
    output->writeShort(int(m));
    // After the comment length come the disk number, the internal and external attributes, all 0,
    // and the offset of the local record. These fields and the second version make the 16 bytes by
    // which this header is longer.
    if (centralDir) {
        output->writeShort(int(k));
        output->writeShort(0);
        output->writeShort(0);
        output->writeUnsignedInt(0);
        output->writeUnsignedInt(centralDirOffset);
    }
    if (n + m + k > 0) output->writeBytes(ba.get());

    uint32_t s = 0;
    if (!centralDir && _content->get_length() > 0) {
        // With either flag set, the buffer already has the form ZIP stores, so it is written
        // whole.
        if (!isCompressed || HAS_INFLATE || HAS_UNCOMPRESS) {
            output->writeBytes(_content.get(), 0, _content->get_length());
            s = _content->get_length();
        } else {
            // Starts behind the 2-byte zlib header and leaves out the 4-byte trailer. A 20-byte
            // stream gives 14 bytes, the same figure that compress recorded.
            output->writeBytes(_content.get(), 2, _content->get_length() - 6);
            s = _content->get_length() - 6;
        }
    }
    // The fixed headers take 30 and 46 bytes. A local record with a 5-byte name, no extra blocks
    // and 10 bytes of data returns 45; its central record without a comment returns 51.
    return n + m + k + s + (centralDir ? 46 : 30);
}

// ---- Reading ----

bool FZipFile::parse(IDataInput* input) {
    // Can be called again as more input arrives: _step keeps the place between calls. Each pass
    // completes at most one step, and the loop ends when a step lacks bytes or the entry is done.
    // The signature must already have been consumed.
    for (;;) {
        bool more = false;
        // Asked anew on each pass, because the step before has consumed input.
        uint32_t available = input->get_bytesAvailable();
        switch (_step) {
        case Step::Head:
            // 30 although 26 header bytes follow the signature: kept, the reader relies on
            // the central directory behind the last entry anyway.
            if (available >= 30) {
                parseHead(input);
                // An entry with neither name nor extra field has nothing to read in HeadExt.
                _step = _sizeFilename + _sizeExtra > 0 ? Step::HeadExt : Step::Content;
                more = true;
            }
            break;
        case Step::HeadExt:
            // Waits for name and extra field together, so parseHeadExt can read both without
            // checking for more input.
            if (available >= uint32_t(_sizeFilename + _sizeExtra)) {
                parseHeadExt(input);
                _step = Step::Content;
                more = true;
            }
            break;
        case Step::Content:
            // Such an entry has its sizes behind the data, so the data cannot be measured here.
            // parse reports the entry as complete with its data unread, and parseContent takes it
            // once the sizes are filled in.
            if (_hasDataDescriptor) {
                _step = Step::Idle;
            } else if (_skipping || skippable()) {
                // May need several calls. While it runs, _skipping keeps the entry on this branch.
                if (skipContent(input)) {
                    _step = Step::Idle;
                    more = true;
                }
            } else if (available >= _sizeCompressed) {
                // Empty entries too: their method and recorded size and CRC-32 are checked.
                parseContent(input);
                _step = Step::Idle;
                more = true;
            }
            break;
        // A finished entry reads nothing more, and further calls return true.
        case Step::Idle:
            break;
        }
        if (!more) break;
    }
    return _step == Step::Idle;
}

// Reads the 26 bytes behind the signature in their fixed order; skipping or swapping a read would
// shift the later fields. The input must be little-endian.
void FZipFile::parseHead(IDataInput* input) {
    uint32_t v = input->readUnsignedShort();
    // The reverse of what serialize packs: the high byte is the host, and the low byte holds the
    // version times ten.
    _versionHost = int(v >> 8);
    uint32_t low = v & 0xFF;
    _versionNumber = std::to_string(low / 10) + "." + std::to_string(low % 10);
    uint32_t f = input->readUnsignedShort();
    _compressionMethod = int(input->readUnsignedShort());
    // Bit 0 marks encryption, bit 3 a data descriptor, bit 5 patched data.
    _encrypted = (f & 1) != 0;
    _hasDataDescriptor = (f & 8) != 0;
    _hasCompressedPatchedData = (f & 32) != 0;
    // Without the bit, the encoding given to the constructor stays in use.
    if (f & 0x0800) _filenameEncoding = "utf-8";
    // Flag bits 1 and 2 mean different things for each method, so they are decoded only for the
    // method in hand.
    if (_compressionMethod == COMPRESSION_IMPLODED) {
        _implodeDictSize = (f & 2) ? 8192 : 4096;
        _implodeShannonFanoTrees = (f & 4) ? 3 : 2;
    } else if (_compressionMethod == COMPRESSION_DEFLATED) {
        _deflateSpeedOption = int((f >> 1) & 3);
    }
    uint32_t t = input->readUnsignedShort();
    uint32_t d = input->readUnsignedShort();
    // ZIP counts months from 1 and Date from 0. The date word 0x586F gives year 1980 + 44 = 2024,
    // month 3 - 1 = 2 and day 15, that is 15 March 2024.
    _date = make<Date>(1980 + int((d >> 9) & 0x7F), int((d >> 5) & 15) - 1, int(d & 31), int((t >> 11) & 31),
                       int((t >> 5) & 63), int(t & 31) * 2);
    _crc32 = input->readUnsignedInt();
    _sizeCompressed = input->readUnsignedInt();
    _sizeUncompressed = input->readUnsignedInt();
    _sizeFilename = int(input->readUnsignedShort());
    _sizeExtra = int(input->readUnsignedShort());
}

// Consumes exactly _sizeFilename + _sizeExtra bytes unless it throws, so the input then stands at
// the entry's data.
void FZipFile::parseHeadExt(IDataInput* input) {
    _filename = _filenameEncoding == "utf-8" ? rawName(input, uint32_t(_sizeFilename))
                                             : input->readMultiByte(uint32_t(_sizeFilename), _filenameEncoding);
    int left = _sizeExtra;
    // A block starts with 4 bytes of ID and length, so a rest of 4 bytes or fewer has no room for
    // data and is dropped below.
    while (left > 4) {
        int id = int(input->readUnsignedShort());
        int size = int(input->readUnsignedShort());
        // A block must end within the extra field: with 10 bytes left, a size of 8 needs 12 and
        // fails. Otherwise the read would run on into the entry's data.
        if (size + 4 > left) fail("Parse error in file " + _filename + ": Extra field data size too big.");
        if (id == kAdlerExtraId && size == 4) {
            _adler32 = input->readUnsignedInt();
            _hasAdler32 = true;
        } else if (size > 0) {
            auto block = make<ByteArray>();
            input->readBytes(block.get(), 0, uint32_t(size));
            if (id == kZip64ExtraId) {
                // Tools writing from a pipe put 0xFFFFFFFF in the header and the sizes here.
                _zip64 = true;
                block->setLittleEndian(true);
                // The 64-bit block holds a size only where the header has 0xFFFFFFFF, so a known
                // field must not consume 8 bytes. The low half comes first, and a high half other
                // than 0 means 4 GiB or more, which the 32-bit fields cannot hold.
                auto read64 = [&](uint32_t& field) {
                    if (field != kUnknown32 || block->get_bytesAvailable() < 8) return;
                    uint32_t lo = block->readUnsignedInt();
                    uint32_t hi = block->readUnsignedInt();
                    if (hi != 0) fail("File " + _filename + " is larger than 4 GiB; ZIP64 archives are not supported.");
                    field = lo;
                };
                // The format puts the uncompressed size first. If only the compressed size is
                // unknown, the first call reads nothing and the second takes the first 8 bytes.
                read64(_sizeUncompressed);
                read64(_sizeCompressed);
                // Put back to the start and to big-endian, so the kept block is in the same state
                // as the others.
                block->set_position(0);
                block->setLittleEndian(false);
            }
            _extraFields->map.set(id, Dynamic(block));
        } else if (id == kZip64ExtraId) {
            _zip64 = true;
        }
        left -= size + 4;
    }
    if (left > 0) {
        auto drop = make<ByteArray>();
        input->readBytes(drop.get(), 0, uint32_t(left));
    }
}

bool FZipFile::skippable() const {
    // Only data the reader could hand out anyway: other methods and encryption keep their
    // errors, and the inflater is needed to take the data later.
    bool method = _compressionMethod == COMPRESSION_NONE ||
                  (_compressionMethod == COMPRESSION_DEFLATED && (HAS_INFLATE || HAS_UNCOMPRESS));
    // The limit itself is still kept: with a limit of 1000, an entry of 1000 bytes is read and one
    // of 1001 is skipped.
    return _skipOver > 0 && _sizeCompressed > _skipOver && method && !_encrypted;
}

// Reads the data into a scratch array and forgets it, so a large entry takes little memory.
// _skipLeft carries the rest over to the next call when the input runs dry.
bool FZipFile::skipContent(IDataInput* input) {
    if (!_skipping) {
        _skipping = true;
        _skipLeft = _sizeCompressed;
    }
    constexpr uint32_t kPiece = uint32_t(1) << 20;
    auto scratch = make<ByteArray>();
    // Each piece is the least of what is available, what is left and 1 MiB. With 2.5 MiB left and
    // available, the pieces are 1, 1 and 0.5 MiB. A piece of 0 ends the loop.
    for (uint32_t n; _skipLeft > 0 && (n = std::min({input->get_bytesAvailable(), _skipLeft, kPiece})) > 0;) {
        input->readBytes(scratch.get(), 0, n);
        _skipLeft -= n;
    }
    if (_skipLeft > 0) return false;
    _skipping = false;
    _contentSkipped = true;
    // Nothing is kept, but the caller fetching the data from the archive still has to know whether
    // to inflate it. _verifyPending is not set, so the bytes passed over are not checked.
    isCompressed = _compressionMethod == COMPRESSION_DEFLATED;
    _content->clear();
    return true;
}

// Needs _sizeCompressed bytes available and _content empty. parse calls it when the sizes stand in
// the header; for an entry with a data descriptor the archive reader must fill them in first.
void FZipFile::parseContent(IDataInput* input) {
    if (_compressionMethod == COMPRESSION_DEFLATED && !_encrypted) {
        if (HAS_INFLATE || HAS_UNCOMPRESS) {
            if (_sizeCompressed > 0) input->readBytes(_content.get(), 0, _sizeCompressed);
        } else {
            // Rebuilt as a zlib stream: header, the data, the Adler-32 from the extra field.
            if (!_hasAdler32) fail("Adler32 checksum not found.");
            _content->writeByte(0x78);
            // The zlib header's two top bits give the compression level, here the speed option
            // inverted: option 0 becomes level 3, 0xC0.
            int g = ((~_deflateSpeedOption) & 3) << 6;
            // zlib wants the two header bytes, read as one number, to be a multiple of 31. 0x78C0
            // leaves 5, so 31 - 5 = 26 is added: 0x78DA = 31 * 998. The addend is at most 31 and
            // fits the low five bits, so the level is untouched.
            g = g + 31 - ((0x7800 | g) % 31);
            _content->writeByte(g);
            if (_sizeCompressed > 0) input->readBytes(_content.get(), 2, _sizeCompressed);
            // The trailer belongs behind the data, and zlib stores the Adler-32 high byte first,
            // hence the change of byte order.
            _content->set_position(_content->get_length());
            _content->setLittleEndian(false);
            _content->writeUnsignedInt(_adler32);
        }
        isCompressed = true;
    } else if (_compressionMethod == COMPRESSION_NONE) {
        // An encrypted stored entry is also read here; checkReadable refuses it when its content
        // is asked for.
        if (_sizeCompressed > 0) input->readBytes(_content.get(), 0, _sizeCompressed);
        isCompressed = false;
    } else {
        fail("Compression method " + std::to_string(_compressionMethod) + " is not supported.");
    }
    _content->set_position(0);
    // Checking waits until the content is asked for, because the CRC-32 covers the inflated bytes.
    _verifyPending = true;
}

// Reports header values and checksums without touching the content, so it also works for encrypted
// and skipped entries.
String FZipFile::toString() {
    String s = "[FZipFile]";
    s += "\n  name:" + _filename;
    s += "\n  date:" + (_date ? _date->toString() : String("null"));
    s += "\n  sizeCompressed:" + std::to_string(_sizeCompressed);
    s += "\n  sizeUncompressed:" + std::to_string(_sizeUncompressed);
    s += "\n  versionHost:" + std::to_string(_versionHost);
    s += "\n  versionNumber:" + _versionNumber;
    s += "\n  compressionMethod:" + std::to_string(_compressionMethod);
    s += String("\n  encrypted:") + (_encrypted ? "true" : "false");
    s += String("\n  hasDataDescriptor:") + (_hasDataDescriptor ? "true" : "false");
    s += String("\n  hasCompressedPatchedData:") + (_hasCompressedPatchedData ? "true" : "false");
    s += "\n  filenameEncoding:" + _filenameEncoding;
    s += "\n  crc32:" + ZipText::radix16(_crc32);
    s += "\n  adler32:" + ZipText::radix16(_adler32);
    return s;
}

RT_REGISTER_CLASS(FZipFile, "nosk.fzip.FZipFile", Object) {
    b.ctor<String>({Dynamic("utf-8")});
    RT_FIELD(_versionHost);
    RT_FIELD(_versionNumber);
    RT_FIELD(_compressionMethod);
    RT_FIELD(_encrypted);
    RT_FIELD(_implodeDictSize);
    RT_FIELD(_implodeShannonFanoTrees);
    RT_FIELD(_deflateSpeedOption);
    RT_FIELD(_hasDataDescriptor);
    RT_FIELD(_hasCompressedPatchedData);
    RT_FIELD(_date);
    RT_FIELD(_adler32);
    RT_FIELD(_hasAdler32);
    RT_FIELD(_sizeFilename);
    RT_FIELD(_sizeExtra);
    RT_FIELD(_filename);
    RT_FIELD(_filenameEncoding);
    RT_FIELD(_extraFields);
    RT_FIELD(_comment);
    // By name, this gives the buffer as it stands, possibly deflated and unchecked, while content
    // goes through get_content.
    RT_FIELD(_content);
    RT_FIELD(_crc32);
    RT_FIELD(_sizeCompressed);
    RT_FIELD(_sizeUncompressed);
    RT_FIELD(isCompressed);
    RT_PROP_ONLY(date);
    RT_PROP_ONLY(filename);
    RT_PROP_ONLY(content);
    RT_PROP_ONLY_READONLY(hasDataDescriptor);
    RT_PROP_ONLY_READONLY(versionNumber);
    RT_PROP_ONLY_READONLY(sizeCompressed);
    RT_PROP_ONLY_READONLY(sizeUncompressed);
    RT_METHOD(setContent, {Dynamic(true)});
    RT_METHOD(setContentAsString, {Dynamic("utf-8"), Dynamic(true)});
    RT_METHOD(getContentAsString, {Dynamic(true), Dynamic("utf-8")});
    // Missing arguments become null, and so false or 0. A first argument that is not an output
    // makes serialize return 0.
    b.methodRaw("serialize", [](FZipFile* self, const DynArgs& a) {
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
        IDataOutput* out = arg(0).as<IDataOutput>();
        return toDynamic(self->serialize(out, arg(1).toBool(), arg(2).toBool(), fromDynamic<unsigned>(arg(3))));
    });
    // parse uses its input at once, so a missing or unsuitable one raises a null reference fault
    // here instead.
    b.methodRaw("parse", [](FZipFile* self, const DynArgs& a) {
        IDataInput* in = a.empty() ? nullptr : a[0].as<IDataInput>();
        if (!in) throwFault(Fault::NullObjectReference);
        return Dynamic(self->parse(in));
    });
    b.methodRaw("parseContent", [](FZipFile* self, const DynArgs& a) {
        IDataInput* in = a.empty() ? nullptr : a[0].as<IDataInput>();
        if (!in) throwFault(Fault::NullObjectReference);
        self->parseContent(in);
        return Dynamic();
    });
    RT_METHOD(toString);
    b.staticConst("COMPRESSION_NONE", &FZipFile::COMPRESSION_NONE);
    b.staticConst("COMPRESSION_SHRUNK", &FZipFile::COMPRESSION_SHRUNK);
    b.staticConst("COMPRESSION_REDUCED_1", &FZipFile::COMPRESSION_REDUCED_1);
    b.staticConst("COMPRESSION_REDUCED_2", &FZipFile::COMPRESSION_REDUCED_2);
    b.staticConst("COMPRESSION_REDUCED_3", &FZipFile::COMPRESSION_REDUCED_3);
    b.staticConst("COMPRESSION_REDUCED_4", &FZipFile::COMPRESSION_REDUCED_4);
    b.staticConst("COMPRESSION_IMPLODED", &FZipFile::COMPRESSION_IMPLODED);
    b.staticConst("COMPRESSION_TOKENIZED", &FZipFile::COMPRESSION_TOKENIZED);
    b.staticConst("COMPRESSION_DEFLATED", &FZipFile::COMPRESSION_DEFLATED);
    b.staticConst("COMPRESSION_DEFLATED_EXT", &FZipFile::COMPRESSION_DEFLATED_EXT);
    b.staticConst("COMPRESSION_IMPLODED_PKWARE", &FZipFile::COMPRESSION_IMPLODED_PKWARE);
    // Registered as fields, unlike the constants above, so that scripts can switch the codec.
    b.staticField("HAS_UNCOMPRESS", &FZipFile::HAS_UNCOMPRESS);
    b.staticField("HAS_INFLATE", &FZipFile::HAS_INFLATE);
}
