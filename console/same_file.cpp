/*
 * Tells whether the configuration file and standard input are one file on disk. On Windows it
 * compares each handle's volume serial number and file index; elsewhere it compares the device and
 * inode that fstat reports.
 */
#include "console/same_file.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

// Windows numbers no inodes in its stat; a file is known by its volume and its index there.
bool isStandardInputFile(FILE* file) {
    const HANDLE handles[2] = {reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))),
                               reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin)))};
    BY_HANDLE_FILE_INFORMATION info[2];
    // A handle that is invalid, not a disk file, or whose information cannot be read gives false,
    // so pipes and consoles never match.
    for (int i = 0; i < 2; ++i)
        if (handles[i] == INVALID_HANDLE_VALUE || GetFileType(handles[i]) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(handles[i], &info[i]))
            return false;
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}
#else
#include <sys/stat.h>

bool isStandardInputFile(FILE* file) {
    struct stat config, input;
    const int in = fileno(stdin);
    return in >= 0 && fstat(fileno(file), &config) == 0 && fstat(in, &input) == 0 &&
           S_ISREG(config.st_mode) && config.st_dev == input.st_dev && config.st_ino == input.st_ino;
}
#endif
