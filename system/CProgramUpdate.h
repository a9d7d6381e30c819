#pragma once

#include <QByteArray>
#include <QString>

// Replaces the installed program with one from a USB stick. When the maker's
// public key (the PEM file "ZEV.pub") lies beside the program, only a program
// that carries a valid detached Ed25519 signature ("<file>.sig", 64 bytes)
// made with that key is installed; without the key the program file alone is
// taken. Either way the file must be a regular file (not a link) and an
// executable for this machine. The checked bytes are written beside the old
// program, flushed and renamed over it, so a failed copy leaves the old
// program in place.
//
//     CProgramUpdate update;
//     if (update.Mount() == CProgramUpdate::OK && update.Find() == CProgramUpdate::OK &&
//         update.Check() == CProgramUpdate::OK && update.Install() == CProgramUpdate::OK)
//         update.StartNew();                // runs until the new program ends
//
// Every shell step (mount, umount, sync) goes through the command runner.
class CProgramUpdate
{
public:
    enum Result
    {
        OK,
        NO_DEVICE,     // no stick
        MOUNT_FAILED,  // the stick could not be mounted
        NOT_FOUND,     // neither the model's file nor "ZEV" in the stick's root
        NOT_REGULAR,   // a link, a folder or a device
        TOO_LARGE,     // beyond MAX_BYTES
        FOREIGN,       // not an executable for this machine
        NO_KEY,        // a public key lies beside the program but cannot be read
        NO_SIGNATURE,  // no signature file beside the update file
        BAD_SIGNATURE, // the signature does not match the file
        COPY_FAILED,   // the new program could not be written; the old one stays
        SYNC_FAILED    // renamed into place, but the flush to the disk failed
    };
    enum
    {
        MAX_BYTES = 256 * 1024 * 1024,
        SIGNATURE_BYTES = 64
    };

    // The update file's name for the build the instrument runs as.
    static QString FileName();
    static QString DevicePath();    // "/dev/sda1" under the path root
    static QString MountPoint();    // "/mnt" under the path root
    static QString InstalledPath(); // the program beside which the key lies
    static QString PublicKeyPath(); // "ZEV.pub" beside the program (when there is one)

    // Mounts the stick and makes sure it is mounted on the mount point
    // (CUsbStick::MountVerified); MOUNT_FAILED otherwise.
    Result Mount();
    // Chooses the file in the mount point (or the folder given); unmounts the
    // stick when there is none (see Unmounted).
    Result Find(const QString& folder = QString());
    // Unmounts the stick; false when umount failed.
    bool Unmount();
    // False after a Find that found nothing and could not unmount the stick.
    bool Unmounted() const { return m_bUnmounted; }
    // Reads the chosen file once and checks it; what is checked is what is installed.
    Result Check();
    Result Install();
    // Starts the installed program with "-qws" and waits until it ends; its exit code.
    int StartNew();

    QString Path() const { return m_strPath; }

    // For the signer and the tests: an Ed25519 signature of data with the PEM
    // private key; empty on failure.
    static QByteArray Sign(const QByteArray& data, const QByteArray& privatePem);
    static bool Verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicPem);
    // An ELF executable of this machine's class, byte order and architecture.
    static bool IsNativeExecutable(const QByteArray& head);

private:
    QString m_strPath;
    QByteArray m_program;
    bool m_bChecked = false;
    bool m_bUnmounted = true;
};
