#pragma once
// The updater's flow controller. From the first frame it reads the installation
// description, backs up the client folder, then either restores the client from a backup
// archive of the wanted version and starts it, or obtains the download domain, compares
// the file lists, downloads and swaps the changed files and asks the user before starting
// the client. It owns the progress view and the four error views; every normal end of
// the process goes through endProcess(0), a run refused because another one holds the
// client folder through endProcess(EXIT_REFUSED).
#include <functional>
#include "kit/events/Event.h"
#include "kit/display/Sprite.h"
#include "kit/utils/Timer.h"
#include "kit/net/URLLoader.h"
#include "runtime/Containers.h"
#include "src/BackupsManager.h"
#include "src/ErrorView.h"
#include "compat/FastXML.h"
#include "src/UpdateManager.h"
#include "src/UpdateLock.h"
#include "src/UpdateProgressView.h"
#include "src/VersionLoader.h"

class Main : public Sprite {
    RT_CLASS(Main)
public:
    static const String OLD_UPDATE_EXE_NAME;        // "OrvanaUpdate.exe_old"
    static const String DELETE_OLDUPDATE_CMD_NAME;  // "unityIRs.bat"
    // The web service used when the description names none.
    static const String DEFAULT_HOST_URL;
    // The window's texts when another copy updates the same client folder, or when the
    // lock that keeps copies apart cannot be taken; the run then changes nothing and ends
    // with EXIT_REFUSED once the text has been shown for REFUSED_TEXT_MS.
    static const String UPDATE_RUNNING_TEXT;
    static const String LOCK_FAILED_TEXT;
    static constexpr int EXIT_REFUSED = 1;
    static constexpr int REFUSED_TEXT_MS = 3000;

    Main();

    // ---- Ending the process ----
    // The application kit's exit with the code. Tests replace the handler to watch the
    // ends of a run without ending the test process.
    static void endProcess(int code);
    using ExitHandler = std::function<void(int)>;
    static void setExitHandler(ExitHandler handler);

    // ---- Installation description and choice of path ----
    void loadrORIDI(const Ref<Function>& callback);
    void onLoadrORIDIComplete(Event* event);
    void onLoadrORIDIIOErr(Event* event);
    bool openOrvanaLogin();
    void judgeGoWhere();
    void moverORIDI();

    // ---- Web configuration ----
    void loadWebConfigNet();
    void onLoadWebConfigNetComplete(Event* event);
    void onConfigIoError(Event* event);
    void onConfigSecurityError(Event* event);
    void loadWebConfigLocal();
    void onLoadConfigLocalComplete(Event* event);
    void onIOErr(Event* event);

    // ---- Run sequence ----
    void exitFrameHandler(Event* event);
    void startBackup(const Ref<Function>& successStep, const Ref<Function>& failureStep);
    void backupError();
    void restartBackup();
    void startDecode();
    void decodeAndRun(const String& path);
    void restartDecode();
    // Called on the worker thread that runs the job; applied on the main thread.
    void setBackUpProgress(double p);
    void setDecodeProgress(double p);
    void startCheckVersion();
    void versionComplete(Event* event);
    void versionError(Event* event);
    void startUpdate(const Ref<ObjectMap>& list, const Dynamic& domain, const String& version);
    void updateLoadInfo();
    void updateComplete(Event* event);
    void updateError(Event* event);
    void restartUpdate();
    void restartDown();
    void updateFinished();
    void close();
    void exit();

    // ---- Operations reached by name ----
    int getProgressValue(int pathIndex, int stepIndex, double percent);
    void setProgress(int stepIndex, double percent);
    bool restart();
    void decodeError();
    void uesCmdDeletOldUpdate();
    void setDeleteCmdContent();
    void useDeleteCmd();

    // The batch file's text, byte for byte.
    static String deleteCmdContent();

private:
    // Fields, in declaration order; tests reach them by name.
    String _hostUrl;
    Ref<BackupsManager> _backupsManager;
    Ref<ErrorView> _backupErrorView;
    Ref<ErrorView> _decodeErrorView;
    Ref<ErrorView> _readIIMFILErrorView;
    Ref<VersionLoader> _versionLoader;
    Ref<UpdateManager> _updaterManager;
    bool _isShowError = false;
    Ref<UpdateProgressView> _loadingView;
    Ref<ErrorView> _updateErrorView;
    Ref<FastXML> _config;
    Dynamic _quenbyShareValue;  // the installation code: a secret, never traced
    Ref<Function> _rORIDILoadSuccCallBack;
    String _openOrvanaVerStr;
    String _minOrvanaVerStr;
    String _updateOrvanaVerStr;
    Dynamic _domainUrl;
    String _decodeFilePath;
    int _curPathIndex = -1;

    // The run's lock on the client folder; false (the refusal shown) when not taken.
    bool takeUpdateLock();
    void onRefusedTimer(Event* event);
    void showErrorView(ErrorView* view);
    void hideErrorView(ErrorView* view);
    // The step after a successful backup on the chosen path.
    Ref<Function> backupSuccessStep();
    void readDescriptionFailed();
    void localConfigFailed();
    void onDecodeResult(bool ok);
    void onLaunchTimer(Event* event);
    void onFinishConfirm(Event* event);
    void dropUpdateManager();
    Ref<Timer> _launchTimer;
    UpdateLock _updateLock;
    // Whether the current update manager reported "complete" for its list.
    bool _updateListComplete = false;
};
