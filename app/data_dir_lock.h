#pragma once
// One copy of the game per data dir: two copies writing one store lose each other's progress.
// An exclusive lock on "lock" in the data dir, held by the open file for the run; the system
// lets it go when the process ends, even when it is killed.

#include <filesystem>
#include <string>

class DataDirLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Creates the folder (private: PrivateFiles::PrepareDir) and takes its lock. HeldElsewhere:
    // another copy runs on it. Unavailable (the folder or the file cannot be made): the data dir's
    // own checks report it.
    Result Take(const std::filesystem::path& dataDir, std::string& error);

private:
    int fd_ = -1;
};
