#pragma once
// Loads a URL request and lets the reply be read as it arrives, as a data input.
// Each "progress" event comes after its bytes became readable; the last one, with the
// last bytes, comes before "complete". Other events as for the URL loader.
#include "kit/utils/ByteArray.h"
#include "kit/events/EventDispatcher.h"

class HTTPRequest;
class URLRequest;

class URLStream : public EventDispatcher, public IDataInput {
    RT_CLASS(URLStream)
public:
    URLStream();

    void load(URLRequest* request);
    // Stops the transfer; no further event. Unread bytes are dropped.
    void close();
    bool get_connected() const { return _connected; }

    // ---- Data input over the bytes received and not yet read ----
    uint32_t get_bytesAvailable() override;
    String get_endian() override { return _buffer->get_endian(); }
    void set_endian(const String& endian) override { _buffer->set_endian(endian); }
    bool readBoolean() override { return _buffer->readBoolean(); }
    int readByte() override { return _buffer->readByte(); }
    uint32_t readUnsignedByte() override { return _buffer->readUnsignedByte(); }
    int readShort() override { return _buffer->readShort(); }
    uint32_t readUnsignedShort() override { return _buffer->readUnsignedShort(); }
    int readInt() override { return _buffer->readInt(); }
    uint32_t readUnsignedInt() override { return _buffer->readUnsignedInt(); }
    double readFloat() override { return _buffer->readFloat(); }
    double readDouble() override { return _buffer->readDouble(); }
    String readUTF() override { return _buffer->readUTF(); }
    String readUTFBytes(uint32_t length) override { return _buffer->readUTFBytes(length); }
    String readMultiByte(uint32_t length, const String& charSet) override {
        return _buffer->readMultiByte(length, charSet);
    }
    void readBytes(ByteArray* target, uint32_t offset = 0, uint32_t length = 0) override {
        _buffer->readBytes(target, offset, length);
    }

private:
    void append(std::vector<uint8_t>& chunk);

    Ref<ByteArray> _buffer;  // read position = next unread byte
    Ref<HTTPRequest> _request;
    uint32_t _loadId = 0;
    bool _connected = false;
};
