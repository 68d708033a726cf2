// The restore path of the flow controller: the client folder restored from its backup
// archive on a worker, then the client started; its progress and its error view.
#include "kit/app/Future.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/events/TimerEvent.h"
#include "runtime/Bind.h"
#include "runtime/Trace.h"
#include "src/FileHelper.h"
#include "src/Main.h"
#include "src/PathConst.h"

namespace {
const char* const kMainRestoreSource = "src/MainRestore";
}  // namespace

// Maps the archive's own percent onto the bar's upper half, dropping fractions twice: 33.7 becomes
// 33, 33 * 50 / 100 is 16.5, cut to 16, so the bar shows 66. It is called from the worker, so the
// view is touched in the posted task. The weak reference lets a queued update do nothing once the
// controller is gone.
void Main::setDecodeProgress(double p) {
    WeakRef<Main> self(this);
    int percent = truncateToInt(p);
    int value = 50 + truncateToInt(double(percent * 50) / 100);
    MainThreadQueue::post([self, value] {
        if (Ref<Main> m = self.lock()) m->_loadingView->showPercent(PathConst::PATH_DECODE_INDEX, value);
    });
}

void Main::startDecode() { decodeAndRun(_decodeFilePath); }

void Main::decodeAndRun(const String&) {
    String runPath = PathConst::RUN_ORVANA_PARENT_FOLD_NAME + "/" + PathConst::RUN_ORVANA_PATH;
    WeakRef<Main> self(this);
    // Copied before the job starts, so the worker does not read the field while another thread may
    // change it.
    String archive = _decodeFilePath;
    Ref<Future> job = Future::withWork([self, archive]() -> Dynamic {
        Ref<Main> m = self.lock();
        if (!m) return Dynamic(false);
        m->setDecodeProgress(0);
        return Dynamic(FileHelper::foldDecode(archive, [self](double p) {
            if (Ref<Main> mm = self.lock()) mm->setDecodeProgress(p);
        }));
    });
    job->onComplete([self](const Dynamic& result) {
        if (Ref<Main> m = self.lock()) m->onDecodeResult(result.toBool());
    });
    // A job that ends in an error takes the same route as one that returned false, so both reach
    // the decode error view.
    job->onError([self](const Dynamic&) {
        if (Ref<Main> m = self.lock()) m->onDecodeResult(false);
    });
}

void Main::onDecodeResult(bool ok) {
    if (ok) {
        trace(kMainRestoreSource, __LINE__,
              "decodeAndRun runExe: " + PathConst::RUN_ORVANA_PARENT_FOLD_NAME + "/" + PathConst::RUN_ORVANA_PATH);
        _launchTimer = make<Timer>(1000, 1);
        _launchTimer->addEventListener(TimerEvent::TIMER, bindMethod(this, &Main::onLaunchTimer));
        _launchTimer->start();
    } else {
        showErrorView(_decodeErrorView.get());
    }
    trace(kMainRestoreSource, __LINE__, "end decodeAndRun");
}

// endProcess comes last because its default handler exits the process, so the move and the launch
// must come before it.
void Main::onLaunchTimer(Event*) {
    moverORIDI();
    FileHelper::runExe(PathConst::RUN_ORVANA_PARENT_FOLD_NAME + "/" + PathConst::RUN_ORVANA_PATH);
    endProcess(0);
}

void Main::restartDecode() {
    hideErrorView(_decodeErrorView.get());
    decodeAndRun(_decodeFilePath);
}

void Main::decodeError() { showErrorView(_decodeErrorView.get()); }
