#pragma once
#include <sqlite3.h>

// A disk whose every read fails, as a dying drive or a dropped network folder
// gives them, or one that fills up: SQLite's default file system while it
// exists, so the game's own store code meets the failure where it would in
// play. One at a time; close every store opened on it before it goes.
class FailingDisk {
public:
    enum class Fault { Reads, WritesOnceFull };
    explicit FailingDisk(Fault f = Fault::Reads) : real(sqlite3_vfs_find(nullptr)) {
        fault = f;
        full = false;
        vfs = *real;
        vfs.zName = "failing-disk";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = real;
        vfs.xOpen = &Open;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
    // From now on every write fails as on a full disk (Fault::WritesOnceFull).
    void Fill() { full = true; }

private:
    struct alignas(8) File {
        // Must come first: SQLite knows the file by a pointer to this member, which Real casts
        // back to File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* underlying = static_cast<sqlite3_vfs*>(v->pAppData);
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->base.pMethods = nullptr;
        int rc = underlying->xOpen(underlying, name, file->real, flags, outFlags);
        if (file->real->pMethods) file->base.pMethods = &methods;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        if (fault == Fault::Reads) return SQLITE_IOERR_READ;
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // Version 1: no shared memory, which SQLite does without in exclusive locking mode.
    static inline const sqlite3_io_methods methods = {
        1, &Close, &Read, &Write, &Truncate, &Sync, &FileSize, &Lock, &Unlock, &CheckReservedLock, &FileControl,
        &SectorSize, &DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

    static inline Fault fault = Fault::Reads;
    static inline bool full = false;
    sqlite3_vfs* real;
    sqlite3_vfs vfs{};
};
