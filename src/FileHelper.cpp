/*
 * Gathers the updater's file work behind static functions. Plain file and folder operations pass
 * through to FileOperations and FileSystem, with trace callbacks added where wanted. Content is
 * decoded by its first byte, either in memory by decodeData or piece by piece into a staged file
 * by decodeDataToFile; both throw on empty data. The text functions compare versions, read hex and
 * check paths without touching the disk. The table at the end exposes the functions by name, and
 * its small argument helpers decide what a missing or null argument means.
 */
#include "src/FileHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/app/FileStream.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "runtime/FileOperations.h"
#include "runtime/FileSystem.h"
#include "runtime/Process.h"
#include "runtime/Trace.h"
#include "src/FileHelperText.h"
#include "src/PathConst.h"
#include "src/StagedFile.h"
#include "zip/FZip.h"

using namespace fileHelperText;

namespace {
const char* const kFileHelperSource = "src/FileHelper";
// The line is passed in by the caller, so messages arriving through a callback carry the line of
// that lambda, not of the operation that spoke.
void sayFileHelper(int line, const String& message) { trace(kFileHelperSource, line, message); }

// Walks the tree depth first and appends files only, each with the given path in front. Folders
// are not listed themselves, so an empty one leaves no sign in the result.
void collectFiles(const String& path, Array& out) {
    String base = withSlash(path);
    std::vector<String> names = FileSystem::readDirectory(path);
    Ref<Array> listing = make<Array>();
    for (auto& n : names) listing->push(Dynamic(n));
    sayFileHelper(__LINE__, Dynamic(listing).toString());
    for (auto& n : names) {
        String child = base + n;
        if (FileSystem::isDirectory(child))
            collectFiles(child, out);
        else
            out.push(Dynamic(child));
    }
}

// ---- Writing files in pieces ----

constexpr uint64_t kMaxFileDecoded = 0xFFFFFFFFull;  // the most a byte array can hold

// Inflates a zlib stream or raw deflate data into out, one piece at a time: the data must
// be one whole stream giving at most limit bytes. Answers the byte count; crc, when
// given, receives the CRC-32 of the output.
uint64_t inflateInto(const uint8_t* in, size_t inSize, bool zlibWrapped, uint64_t limit, StagedFile& out,
                     uint32_t* crc) {
    // Output is held one piece at a time, so memory use does not grow with the size of the
    // content.
    Deflate::Inflater z(in, inSize, zlibWrapped ? Deflate::Format::Zlib : Deflate::Format::Raw);
    std::vector<uint8_t> piece(StagedFile::kPiece);
    uint32_t sum = 0;
    uint64_t produced = 0;
    for (;;) {
        size_t got = 0;
        Deflate::Status s = z.next(piece.data(), piece.size(), got);
        produced += got;
        // The check comes before the write, so the piece that passes the limit is never written.
        // Exactly limit bytes are still allowed: with a limit of 10, a total of 10 passes and 11
        // does not.
        if (produced > limit) ByteArray::checkInflate(Deflate::Status::TooLarge, limit);
        if (crc) sum = Deflate::crc32(sum, piece.data(), got);
        out.write(piece.data(), got);
        // The end is tested after the write because the last piece can carry data along with the
        // End status. For other statuses the loop counts on checkInflate to throw when the stream
        // is bad, and goes on when it returns.
        if (s == Deflate::Status::End) break;
        ByteArray::checkInflate(s, limit);
    }
    if (z.inputLeft() != 0) ByteArray::checkInflate(Deflate::Status::Corrupt, limit);  // bytes after the stream
    // Set only once the whole stream has been accepted; after a throw the caller's value is
    // unchanged.
    if (crc) *crc = sum;
    return produced;
}

// The first entry of a ZIP archive into out, checked against its recorded size and CRC-32
// as the reader checks the content it hands out.
void writeFirstEntry(const Ref<ByteArray>& bytes, StagedFile& out) {
    Ref<FZipFile> entry;
    {
        // The reader lives only inside this block; the entry is all that is needed from here on.
        Ref<FZip> zip = make<FZip>();
        zip->loadBytes(bytes.get());
        entry = zip->getFileAt(0);
    }
    if (!entry) throwValue(Dynamic("ZIP archive without entries"));
    ByteArray& packed = entry->rawContent();
    // Only a deflated, unencrypted entry with packed bytes is inflated straight into the file. For
    // the others the reader produces the content as a whole, by its own rules.
    if (!entry->isCompressed || entry->get_encrypted() || !(FZipFile::HAS_INFLATE || FZipFile::HAS_UNCOMPRESS) ||
        packed.size() == 0) {
        Ref<ByteArray> content = entry->get_content();
        out.write(content->data(), content->size());
        return;
    }
    uint32_t crc = 0;
    // The recorded size is also the limit, so content that is too long already stops in
    // inflateInto. The comparison below catches the short case: 80 bytes from an entry recorded
    // with 100.
    uint64_t n = inflateInto(packed.data(), packed.size(), false, entry->get_sizeUncompressed(), out, &crc);
    if (n != entry->get_sizeUncompressed())
        Error::raise("Size mismatch in file " + entry->get_filename() + ": " + std::to_string(n) + " bytes instead of " +
                     std::to_string(entry->get_sizeUncompressed()) + ".");
    if (crc != entry->get_crc32()) Error::raise("CRC-32 mismatch in file " + entry->get_filename() + ".");
}

}  // namespace

bool FileHelper::decodeDataToFile(const Ref<ByteArray>& bytes, const String& path) {
    if (!bytes || bytes->size() == 0) throwValue(Dynamic("empty data"));
    // Peeks at the data directly, so unlike decodeData this leaves the array's position alone.
    int first = bytes->data()[0];
    // Folders and the fault hook come before the staged file is created, so a refusal here answers
    // false with no staged file begun.
    if (!prepareTarget(path) || !faultAllows("write", path)) return false;
    StagedFile out(path);
    if (first == 0x50)
        writeFirstEntry(bytes, out);
    else if (first == 0x78)
        inflateInto(bytes->data(), bytes->size(), true, kMaxFileDecoded, out, nullptr);
    else
        out.write(bytes->data(), bytes->size());
    // Decoding errors throw past this line, so commit is reached only after the content has been
    // written in full.
    return out.commit(true);
}

// The result is a different array for a ZIP archive, but the argument itself for zlib and plain
// data. A zlib argument is inflated in place, so the caller no longer has the packed bytes
// afterwards.
Ref<ByteArray> FileHelper::decodeData(const Ref<ByteArray>& bytes) {
    if (!bytes || bytes->size() == 0) throwValue(Dynamic("empty data"));
    bytes->set_position(0);
    int first = bytes->readByte();
    // Reading the type byte moved the position, and the decoders must start from the first byte.
    // Both markers are below 0x80, so it makes no difference whether readByte is signed.
    bytes->set_position(0);
    if (first == 0x50) {
        Ref<FZip> zip = make<FZip>();
        zip->loadBytes(bytes.get());
        Ref<FZipFile> entry = zip->getFileAt(0);
        if (!entry) throwValue(Dynamic("ZIP archive without entries"));
        Ref<ByteArray> content = entry->get_content();
        // Turns missing content into an empty array, so callers such as DownloadDecoder can ask
        // for its size without a null check.
        if (!content) content = make<ByteArray>();
        content->set_position(0);
        return content;
    }
    if (first == 0x78) {
        bytes->uncompress(ByteArray::ZLIB);
        bytes->set_position(0);
        return bytes;
    }
    return bytes;
}

const String FileHelper::SPLITE_PATH_STRING = "/";

// ---- Fault injection ----

void FileHelper::setFaultHook(FaultHook hook) { FileOperations::setFaultHook(std::move(hook)); }

// The hook is kept by FileOperations, so it covers operations started through either class. Code
// that opens files itself, such as decodeDataToFile and DownloadDecoder, asks here first and
// treats false as a failed write.
bool FileHelper::faultAllows(const char* op, const String& path) { return FileOperations::faultAllows(op, path); }

// createFile's steps before the write: the trace, and the folders of a new file.
bool FileHelper::prepareTarget(const String& path) {
    return FileOperations::prepareTarget(path, [](const String& m) { sayFileHelper(__LINE__, m); });
}

// ---- Paths ----

String FileHelper::absolutePath(const String& path) { return FileSystem::absolutePath(path); }

bool FileHelper::existsPath(const String& path) { return FileOperations::existsPath(path); }

int FileHelper::getFileSize(const String& path) { return FileOperations::getFileSize(path); }

Ref<Array> FileHelper::splitPath(const String& path, const String& separator) {
    auto parts = FileOperations::splitPath(path, separator);
    // Hands the pair over as an array of two elements, a form that dynamic callers can use.
    return Array::of({Dynamic(parts.first), Dynamic(parts.second)});
}

// ---- Files ----

Ref<ByteArray> FileHelper::getBytes(const String& path) {
    // A missing file and a failed read both give null, so callers cannot tell them apart. An
    // existing but empty file is different: it gives an array of size 0.
    try {
        if (!FileSystem::exists(path)) return nullptr;
        return make<ByteArray>(FileSystem::readBytes(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool FileHelper::createFile(const String& path, const Dynamic& content, bool isBytes) {
    auto note = [](const String& m) { sayFileHelper(__LINE__, m); };
    if (isBytes) {
        // In bytes mode the content must be a byte array; anything else answers false before the
        // file is touched. In text mode any value is accepted and written as its string form.
        ByteArray* bytes = content.as<ByteArray>();
        if (!bytes) return false;
        return FileOperations::createFile(path, bytes->data(), bytes->size(), note);
    }
    String text = content.toString();
    return FileOperations::createFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), note);
}

bool FileHelper::deleteFile(const String& path) { return FileOperations::deleteFile(path); }

bool FileHelper::renameFile(const String& from, const String& to, bool overwrite) {
    return FileOperations::renameFile(from, to, overwrite);
}

bool FileHelper::runExe(const String& path) {
    // Checked here so that a missing program answers false without a start being attempted.
    if (!existsPath(path)) return false;
    return FileOperations::startProgram(path, [](const String& m) { sayFileHelper(__LINE__, m); });
}

// ---- Folders ----

bool FileHelper::createFold(const String& path) { return FileOperations::createFold(path); }

bool FileHelper::clearFold(const String& path, bool removeFolder) { return FileOperations::clearFold(path, removeFolder); }

bool FileHelper::deleteFold(const String& path) { return FileOperations::deleteFold(path); }

bool FileHelper::renameFold(const String& from, const String& to, bool overwrite) {
    return FileOperations::renameFold(from, to, overwrite);
}

Ref<Array> FileHelper::getFoldAllFilesPath(const String& path) {
    // Null means that the folder is missing or could not be read, while an empty folder gives an
    // empty array.
    if (!FileSystem::exists(path)) {
        sayFileHelper(__LINE__, "getFoldAllFilesPath path no exist: " + path);
        return nullptr;
    }
    try {
        Ref<Array> out = make<Array>();
        collectFiles(path, *out);
        return out;
    } catch (...) {
        sayFileHelper(__LINE__, "catch Error: " + caughtText());
        return nullptr;
    }
}

// ---- Suffix pairs ----

String FileHelper::getZpkSufbyRealSuf(const Dynamic& suffix) {
    // Matches are exact and case-sensitive, and a null or non-string value falls through to the
    // default like an unknown suffix.
    if (suffix.isString()) {
        const String& s = suffix.asString();
        if (s == PathConst::FILE_REAL_SUFFIX_EXE) return PathConst::FILE_ZIP_SUFFIX_EXE;
        if (s == PathConst::FILE_REAL_SUFFIX_ICO) return PathConst::FILE_ZIP_SUFFIX_ICO;
        if (s == PathConst::FILE_REAL_SUFFIX_JSON) return PathConst::FILE_ZIP_SUFFIX_JSON;
        if (s == PathConst::FILE_REAL_SUFFIX_NDLL) return PathConst::FILE_ZIP_SUFFIX_NDLL;
        if (s == PathConst::FILE_REAL_SUFFIX_XML) return PathConst::FILE_ZIP_SUFFIX_XML;
    }
    return "defaultSufZpk";
}

String FileHelper::getRealSufbyZpkSuf(const Dynamic& suffix) {
    if (suffix.isString()) {
        const String& s = suffix.asString();
        if (s == PathConst::FILE_ZIP_SUFFIX_EXE) return PathConst::FILE_REAL_SUFFIX_EXE;
        if (s == PathConst::FILE_ZIP_SUFFIX_ICO) return PathConst::FILE_REAL_SUFFIX_ICO;
        if (s == PathConst::FILE_ZIP_SUFFIX_JSON) return PathConst::FILE_REAL_SUFFIX_JSON;
        if (s == PathConst::FILE_ZIP_SUFFIX_NDLL) return PathConst::FILE_REAL_SUFFIX_NDLL;
        if (s == PathConst::FILE_ZIP_SUFFIX_XML) return PathConst::FILE_REAL_SUFFIX_XML;
    }
    // The fallback here is empty, unlike the one above, so sending an unknown suffix through both
    // functions does not bring it back.
    return "";
}

// ---- Versions and text ----

bool FileHelper::readInt(const String& text, int32_t& out) {
    const char* s = text.c_str();
    // Hex is recognised only at the very start of the text. With a blank or sign in front, "-0x10"
    // is read as decimal, stops at the x and gives 0.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return parseIntText(s, out);
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // At least one digit is required, and out stays untouched without one. Text after the digits
    // is ignored, so "12abc" gives 12.
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    int64_t v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*s)); ++s) {
        v = v * 10 + (*s - '0');
        // The cap is 2147483648, one more than the largest int, because the negative range reaches
        // that far. It also keeps the next v * 10 well inside 64 bits, however many digits follow.
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // saturated; keep reading digits
    }
    if (negative) v = -v;
    // Brings the capped value into range: "4294967296" ends as 2147483647, and the same digits
    // with a minus sign as -2147483648.
    out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
    return true;
}

// Compares versions part by part as numbers and answers -1, 0 or 1 at the first difference. "1.10"
// is thus above "1.9", where a text comparison would say the opposite.
int FileHelper::compareVer(const String& a, const String& b) {
    auto split = [](const String& v) {
        std::vector<String> parts;
        size_t start = 0;
        for (;;) {
            size_t dot = v.find('.', start);
            // Empty parts are kept: "1." gives "1" and "", and an empty version gives one empty
            // part.
            parts.push_back(v.substr(start, dot == String::npos ? String::npos : dot - start));
            if (dot == String::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    std::vector<String> pa = split(a), pb = split(b);
    sayFileHelper(__LINE__, std::to_string(pa.size()));
    sayFileHelper(__LINE__, std::to_string(pb.size()));
    // Runs to the longer version, with missing parts counting as 0, so "1.2" equals "1.2.0".
    size_t count = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < count; ++i) {
        int32_t va = 0, vb = 0;
        // A part that cannot be read also counts as 0, which makes "1.x" equal to "1.0". The reset
        // holds whatever the failed read may have left in the variable.
        if (i < pa.size() && !readInt(pa[i], va)) va = 0;
        if (i < pb.size() && !readInt(pb[i], vb)) vb = 0;
        if (va < vb) return -1;
        if (va > vb) return 1;
    }
    return 0;
}

// Turns hex text into bytes, two characters to a byte. Null raises a null reference fault, and a
// character outside the hex digits throws a message naming it.
Ref<ByteArray> FileHelper::decode(const Dynamic& value) {
    if (value.isNull()) throwFault(Fault::NullObjectReference);
    String text = value.toString();
    // Lowercasing first leaves nibble a single range of letters to handle.
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throwValue(Dynamic(String("Could not decode base16 character: ") + c));
    };
    Ref<ByteArray> out = make<ByteArray>();
    auto& bytes = out->bytes();
    bytes.reserve(text.size() / 2);
    // "4a" gives 4 << 4 | 10 = 74. Only full pairs are read, so the last character of an
    // odd-length text is neither used nor checked.
    for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(uint8_t(nibble(text[i]) << 4 | nibble(text[i + 1])));
    return out;
}

// ---- Path checks ----

bool FileHelper::isSafeRelativePath(const String& path) {
    // Judges the text alone, without looking at the disk. A NUL is refused because C calls would
    // end the path there and see something other than what was checked.
    if (path.empty() || path.find('\0') != String::npos) return false;
    if (path[0] == '/' || path[0] == '\\') return false;
    // Refuses drive prefixes such as "C:", even without a slash after them.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Both slashes end a part, and so does the end of the text, which is why the loop runs one
        // step past the last character. Only a whole part of ".." is refused: "a/..b" passes,
        // "a/../b" does not.
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (path.compare(start, i - start, "..") == 0 && i - start == 2) return false;
            start = i + 1;
        }
    }
    return true;
}

// Rebuilds the path from its parts, leaving out empty and "." ones: "./a//b/" becomes "a/b". A
// leading slash is lost the same way, "/a" becoming "a", while ".." parts and backslashes are
// kept, so this does not replace the check above.
String FileHelper::normalizeRelative(const String& path) {
    String out;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            String part = path.substr(start, i - start);
            // The slash goes in front of each part but the first, so the result neither starts nor
            // ends with one.
            if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
            start = i + 1;
        }
    }
    return out;
}

// ---- Registration: statics in their declared order ----

namespace {
bool argBool(const DynArgs& a, size_t i, bool def) { return i < a.size() && !a[i].isNull() ? a[i].toBool() : def; }
// For arguments that must be present: a missing or null one raises the null reference fault
// instead of turning into text.
String argText(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) throwFault(Fault::NullObjectReference);
    return a[i].toString();
}
// The lenient counterpart: a missing or null path becomes an empty string, and the called function
// decides what that means.
String argPath(const DynArgs& a, size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : String(); }
FileHelper::Progress argProgress(const DynArgs& a, size_t i) {
    if (i >= a.size() || !a[i].isFunction()) return {};
    // The function value is copied into the lambda, so the callback does not depend on the
    // argument list staying alive.
    Dynamic fn = a[i];
    return [fn](double v) { fn.call({Dynamic(v)}); };
}
Dynamic arrayOrNull(const Ref<Array>& a) { return a ? Dynamic(a) : Dynamic(); }
}  // namespace

// The class has static functions only, so no factory is registered. Each entry adapts a dynamic
// argument list, and optional arguments get their defaults here; a changed default must be changed
// in this table too.
RT_REGISTER_CLASS(FileHelper, "FileHelper", Object) {
    b.noFactory();
    b.staticConst("SPLITE_PATH_STRING", &FileHelper::SPLITE_PATH_STRING);
    b.staticMethodRaw("absolutePath", [](const DynArgs& a) { return Dynamic(FileHelper::absolutePath(argText(a, 0))); });
    b.staticMethodRaw("existsPath", [](const DynArgs& a) { return Dynamic(FileHelper::existsPath(argPath(a, 0))); });
    b.staticMethodRaw("getFileSize", [](const DynArgs& a) { return Dynamic(FileHelper::getFileSize(argText(a, 0))); });
    b.staticMethodRaw("createFile", [](const DynArgs& a) {
        // Content counts as bytes unless the third argument says otherwise, so a caller passing
        // text must give false explicitly.
        return Dynamic(FileHelper::createFile(argPath(a, 0), a.size() > 1 ? a[1] : Dynamic(), argBool(a, 2, true)));
    });
    b.staticMethodRaw("splitPath", [](const DynArgs& a) {
        String sep = a.size() > 1 && !a[1].isNull() ? a[1].toString() : String("/");
        return Dynamic(FileHelper::splitPath(argText(a, 0), sep));
    });
    b.staticMethodRaw("deleteFile", [](const DynArgs& a) { return Dynamic(FileHelper::deleteFile(argPath(a, 0))); });
    b.staticMethodRaw("renameFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::renameFile(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("createFold", [](const DynArgs& a) { return Dynamic(FileHelper::createFold(argPath(a, 0))); });
    b.staticMethodRaw("clearFold", [](const DynArgs& a) {
        return Dynamic(FileHelper::clearFold(argPath(a, 0), argBool(a, 1, false)));
    });
    b.staticMethodRaw("CopyFiles", [](const DynArgs& a) {
        return Dynamic(FileHelper::CopyFiles(argPath(a, 0), argPath(a, 1), argBool(a, 2, false), argBool(a, 3, false)));
    });
    b.staticMethodRaw("getZpkSufbyRealSuf", [](const DynArgs& a) {
        // The value is passed on unconverted, so that a non-string reaches the function's own type
        // test and gets the fallback.
        return Dynamic(FileHelper::getZpkSufbyRealSuf(a.empty() ? Dynamic() : a[0]));
    });
    b.staticMethodRaw("getRealSufbyZpkSuf", [](const DynArgs& a) {
        return Dynamic(FileHelper::getRealSufbyZpkSuf(a.empty() ? Dynamic() : a[0]));
    });
    b.staticMethodRaw("deleteFold", [](const DynArgs& a) { return Dynamic(FileHelper::deleteFold(argPath(a, 0))); });
    b.staticMethodRaw("renameFold", [](const DynArgs& a) {
        return Dynamic(FileHelper::renameFold(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("runExe", [](const DynArgs& a) { return Dynamic(FileHelper::runExe(argPath(a, 0))); });
    b.staticMethodRaw("getBytes", [](const DynArgs& a) {
        Ref<ByteArray> r = FileHelper::getBytes(argPath(a, 0));
        // Keeps a null result as a null value, so that scripts can test for a file that could not
        // be read.
        return r ? Dynamic(r) : Dynamic();
    });
    b.staticMethodRaw("decodeFileByFoldPath", [](const DynArgs& a) {
        return Dynamic(FileHelper::decodeFileByFoldPath(argPath(a, 0), argPath(a, 1), argBool(a, 2, false)));
    });
    b.staticMethodRaw("decodeFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::decodeFile(argPath(a, 0), argPath(a, 1)));
    });
    b.staticMethodRaw("compressFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::compressFile(argPath(a, 0), argPath(a, 1)));
    });
    b.staticMethodRaw("foldCompress", [](const DynArgs& a) {
        return Dynamic(FileHelper::foldCompress(argPath(a, 0), argPath(a, 1), argProgress(a, 2)));
    });
    b.staticMethodRaw("getFoldAllFilesPath", [](const DynArgs& a) {
        return arrayOrNull(FileHelper::getFoldAllFilesPath(argPath(a, 0)));
    });
    b.staticMethodRaw("foldDecode", [](const DynArgs& a) {
        return Dynamic(FileHelper::foldDecode(argPath(a, 0), argProgress(a, 1)));
    });
    b.staticMethodRaw("compareVer", [](const DynArgs& a) {
        return Dynamic(FileHelper::compareVer(argText(a, 0), argText(a, 1)));
    });
    b.staticMethodRaw("verEncode", [](const DynArgs&) { FileHelper::verEncode(); return Dynamic(); });
    // A missing argument is passed as null, which decode answers with its null reference fault.
    b.staticMethodRaw("decode", [](const DynArgs& a) { return Dynamic(FileHelper::decode(a.empty() ? Dynamic() : a[0])); });
    b.staticMethodRaw("getAbsolutePath", [](const DynArgs& a) {
        return Dynamic(FileHelper::getAbsolutePath(argText(a, 0)));
    });
}
