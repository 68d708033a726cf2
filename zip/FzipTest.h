#pragma once
// A small hand-test of the ZIP writer: shows "assets/123.png" and, on a click on
// "TestCompressZip", packs the picture as JPEG into "123.jpg" of a new archive and offers
// the archive for saving as "bomb.zip". Created by class name only.
#include "kit/display/Bitmap.h"
#include "kit/display/Loader.h"
#include "kit/display/Sprite.h"
#include "zip/FZip.h"

class FzipTest : public Sprite {
    RT_CLASS(FzipTest)
public:
    FzipTest();

    Ref<Bitmap> bitmap;
    bool onSaving = false;  // a save dialog of this view is open

    void onMouseClick1(Ref<Event> event);
    // Reads the archive a file reference has loaded and takes the content of its entry 0.
    void onUploadComplete(Ref<Event> event);
    void onMouseClick(Ref<Event> event);
    // The save dialog ended: saved, cancelled or failed.
    void onFileComplete(Ref<Event> event);
    void onComplete(Ref<Event> event);
    void initData();

private:
    Ref<FZip> _fzip;  // the archive last read or written
    Ref<Loader> _pictureLoader;  // kept until the picture has arrived
};
