/*
 * Takes a program file from a mounted stick to the installed path in separate stages that hand
 * over through members. Find stores the path, Check reads that file once into m_program and sets
 * m_bChecked, and Install writes those bytes without opening the stick's file again. A new Find or
 * Check clears the flag first, so Install refuses until a Check has succeeded. Each stage reports
 * a Result, and the caller decides whether to go on. Sign and Verify keep no state and share the
 * same key type and signature length.
 */
#include "CProgramUpdate.h"

#include "CCommandRunner.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CUsbStick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <elf.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <memory>

namespace {
// These deleters let unique_ptr release the OpenSSL objects on every return path of Sign and
// Verify, including the early ones.
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdFree
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

#if defined(__x86_64__)
// The ELF machine number of the build now running; IsNativeExecutable compares an update's header
// with it.
const int kMachine = EM_X86_64;
#elif defined(__aarch64__)
const int kMachine = EM_AARCH64;
#elif defined(__arm__)
const int kMachine = EM_ARM;
#elif defined(__i386__)
const int kMachine = EM_386;
#else
#error "unknown machine for the program update"
#endif
} // namespace

QString CProgramUpdate::FileName()
{
    // This test comes first, so with gSoftwareType 1 the sensor number has no influence on the
    // name.
    if (gSoftwareType == 1)
        return QStringLiteral("ZO5Z");
    return SENSORNUM == 4 ? QStringLiteral("VO5V") : QStringLiteral("ZU5V");
}

QString CProgramUpdate::DevicePath()
{
    return CUsbStick().DeviceNode();
}

QString CProgramUpdate::MountPoint()
{
    return CUsbStick().MountPoint();
}

QString CProgramUpdate::InstalledPath()
{
    return CPaths::BesideApp(QStringLiteral("ZEV"));
}

QString CProgramUpdate::PublicKeyPath()
{
    return CPaths::BesideApp(QStringLiteral("ZEV.pub"));
}

CProgramUpdate::Result CProgramUpdate::Mount()
{
    CUsbStick stick;
    if (!stick.IsPresent())
        return NO_DEVICE;
    // Unless the stick really is mounted there, the mount point is the
    // instrument's own folder, and a program lying in it must not be taken
    // for the update.
    if (!stick.MountVerified())
        return MOUNT_FAILED;
    return OK;
}

CProgramUpdate::Result CProgramUpdate::Find(const QString& folder)
{
    const QString root = folder.isEmpty() ? MountPoint() : folder;
    // A new choice of file voids the earlier check, so Install cannot write bytes that belong to
    // another path.
    m_bChecked = false;
    m_bUnmounted = true;
    // The model's own name is tried before the general one, so it wins when both files are there.
    for (const QString& name : {FileName(), QStringLiteral("ZEV")}) {
        const QString path = root + QLatin1Char('/') + name;
        // A dangling link still counts as present here, so that Check refuses it.
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            m_strPath = path;
            return OK;
        }
    }
    // Unmounts the folder just searched. When a file was found this is not reached, because Check
    // still has to read from the stick.
    m_bUnmounted = CCommandRunner::Get()->Exec(QStringLiteral("umount"), {root}) == 0;
    m_strPath.clear();
    return NOT_FOUND;
}

bool CProgramUpdate::Unmount()
{
    return CCommandRunner::Get()->Exec(QStringLiteral("umount"), {MountPoint()}) == 0;
}

bool CProgramUpdate::IsNativeExecutable(const QByteArray& head)
{
    // Twenty bytes reach to the end of the machine field at offsets 18 and 19. The literal is
    // split because E is a hex digit and would otherwise be read as part of the \x7f escape.
    if (head.size() < 20 || !head.startsWith("\x7f"
                                             "ELF"))
        return false;
    const int wantClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const int wantData = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    if (head[EI_CLASS] != wantClass || head[EI_DATA] != wantData)
        return false;
    // Going through quint8 keeps bytes from 0x80 up positive. The AArch64 number 183 is stored as
    // B7 00 in little-endian order; where char is signed, B7 would otherwise become -73 and never
    // match.
    const auto byte = [&head](int i) { return static_cast<quint8>(head[i]); };
    const int type = wantData == ELFDATA2LSB ? byte(16) | byte(17) << 8 : byte(17) | byte(16) << 8;
    const int machine = wantData == ELFDATA2LSB ? byte(18) | byte(19) << 8 : byte(19) | byte(18) << 8;
    // Position-independent executables carry ET_DYN rather than ET_EXEC, so both types are
    // accepted.
    return (type == ET_EXEC || type == ET_DYN) && machine == kMachine;
}

CProgramUpdate::Result CProgramUpdate::Check()
{
    m_bChecked = false;
    m_program.clear();
    const QFileInfo info(m_strPath);
    if (m_strPath.isEmpty() || info.isSymLink() || !info.isFile())
        return NOT_REGULAR;
    // Refuses an oversized file before any memory is spent on reading it.
    if (info.size() > MAX_BYTES)
        return TOO_LARGE;
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return NOT_REGULAR;
    // Asking for one byte beyond the limit exposes a file that grew after the size test: exactly
    // 268435456 bytes pass, one more gives TOO_LARGE.
    const QByteArray program = file.read(MAX_BYTES + 1);
    if (program.size() > MAX_BYTES)
        return TOO_LARGE;
    if (!IsNativeExecutable(program.left(64)))
        return FOREIGN;

    // An instrument that holds the maker's key takes signed programs only; one
    // without it takes the program file of the stick's root, as shipped.
    const QFileInfo keyInfo(PublicKeyPath());
    // A dangling link counts as a key being present. It then fails isFile and ends in NO_KEY
    // instead of skipping the signature check.
    if (keyInfo.exists() || keyInfo.isSymLink()) {
        QFile keyFile(PublicKeyPath());
        if (!keyInfo.isFile() || !keyFile.open(QIODevice::ReadOnly))
            return NO_KEY;
        const QByteArray key = keyFile.read(16 * 1024);
        QFile sigFile(m_strPath + QStringLiteral(".sig"));
        const QFileInfo sigInfo(sigFile.fileName());
        if (sigInfo.isSymLink() || !sigInfo.isFile() || !sigFile.open(QIODevice::ReadOnly))
            return NO_SIGNATURE;
        // Reads up to 65 bytes, so a signature file that is too long fails the length test in
        // Verify instead of being cut to a fitting 64.
        const QByteArray signature = sigFile.read(SIGNATURE_BYTES + 1);
        if (!Verify(program, signature, key))
            return BAD_SIGNATURE;
    }
    // Set only after the last test, so every failing return above leaves m_program empty and the
    // flag false.
    m_program = program;
    m_bChecked = true;
    return OK;
}

CProgramUpdate::Result CProgramUpdate::Install()
{
    if (!m_bChecked)
        return COPY_FAILED;
    const QString target = InstalledPath();
    // The new file lies in the target's own folder because rename works only within one file
    // system.
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    QFile out(fresh);
    // The order matters: flush hands Qt's buffer to the system, then fsync forces it to the disk.
    // Both must come before the rename, or a power cut could leave the program's name on
    // incomplete contents.
    bool ok = out.open(QIODevice::WriteOnly) && out.write(m_program) == m_program.size() && out.flush() &&
              ::fsync(out.handle()) == 0;
    out.close();
    // Mode 0755, set before the rename so that the program is executable from the moment it takes
    // over the name.
    ok = ok && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
    // rename() replaces the old program in one step: at every moment a whole
    // program is in place.
    ok = ok && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        QFile::remove(fresh);
        return COPY_FAILED;
    }
    // The program itself was flushed above; sync makes the rename last too.
    if (CCommandRunner::Get()->Exec(QStringLiteral("sync")) != 0)
        return SYNC_FAILED;
    return OK;
}

int CProgramUpdate::StartNew()
{
    // Runs whatever lies at the installed path, so without a successful Install before it the old
    // program starts again. The call blocks its caller until that program ends.
    return CCommandRunner::Get()->Run(InstalledPath(), {QStringLiteral("-qws")}, -1).exitCode;
}

QByteArray CProgramUpdate::Sign(const QByteArray& data, const QByteArray& privatePem)
{
    // The memory BIO reads straight from privatePem without copying it, so the array must outlive
    // the BIO.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(privatePem.constData(), privatePem.size()));
    if (!bio)
        return {};
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    // The null tests come first because the later calls use both pointers. The digest argument
    // stays null since Ed25519 hashes internally and accepts no separate digest.
    if (!key || !ctx || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519 ||
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(SIGNATURE_BYTES, '\0');
    // Holds the buffer's size going in and the number of bytes written coming out, which is why it
    // is compared again after the call.
    size_t length = signature.size();
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size()) != 1 ||
        length != SIGNATURE_BYTES)
        return {};
    return signature;
}

bool CProgramUpdate::Verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicPem)
{
    // Settles short, empty and overlong signatures before any key is parsed.
    if (signature.size() != SIGNATURE_BYTES)
        return false;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicPem.constData(), publicPem.size()));
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519 ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; a mismatch gives 0 and other errors may be negative, so a plain truth
    // test would accept some failures.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.constData()),
                            data.size()) == 1;
}
