// The maker's signer of program updates.
//
//     signupdate genkey <private.pem> <public.pem>   a new Ed25519 key pair
//     signupdate sign <private.pem> <program>        writes <program>.sig
//
// The public key goes beside the installed program as "ZEV.pub"; the program
// and its ".sig" go in the root of the USB stick. The private key never
// leaves the maker: it is written readable by its owner alone.
#include "CProgramUpdate.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {
int Fail(const QString& text)
{
    QTextStream(stderr) << "signupdate: " << text << '\n';
    return 1;
}

// Sets the permissions while the file is still empty, before the first key byte goes in. True
// means that all bytes were taken and flushed.
bool Write(const QString& path, const QByteArray& data, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(permissions);
    return file.write(data) == data.size() && file.flush();
}

// Encodes the key into a memory BIO, in the private form without a passphrase. An empty result
// means that encoding failed.
QByteArray Pem(EVP_PKEY* key, bool isPrivate)
{
    BIO* bio = BIO_new(BIO_s_mem());
    const int ok = isPrivate ? PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr)
                             : PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer belongs to the BIO, so the bytes are copied before BIO_free.
    QByteArray out = ok == 1 ? QByteArray(data, int(size)) : QByteArray();
    BIO_free(bio);
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without the program's name args[0] is the command, and both commands have exactly three
    // words.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("genkey")) {
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        if (!key)
            return Fail(QStringLiteral("no key made"));
        const QByteArray priv = Pem(key, true);
        const QByteArray pub = Pem(key, false);
        EVP_PKEY_free(key);
        // Both encodings are checked before either file is touched, and the public key is written
        // only after the private one succeeded.
        if (priv.isEmpty() || pub.isEmpty() ||
            !Write(args[1], priv, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            !Write(args[2], pub,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther))
            return Fail(QStringLiteral("keys not written"));
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("sign")) {
        QFile keyFile(args[1]);
        QFile program(args[2]);
        if (!keyFile.open(QIODevice::ReadOnly) || !program.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("cannot read the key or the program"));
        const QByteArray data = program.readAll();
        // A mismatch only gives a note and signing goes on, so a program built for another kind of
        // machine can be signed too.
        if (!CProgramUpdate::IsNativeExecutable(data.left(64)))
            QTextStream(stderr) << "signupdate: note: not an executable of this machine\n";
        // The signature covers the whole file as read, so any later change to the program needs a
        // new one. An empty result is taken as an unusable key.
        const QByteArray signature = CProgramUpdate::Sign(data, keyFile.readAll());
        if (signature.isEmpty())
            return Fail(QStringLiteral("not an Ed25519 private key"));
        // The full file name is kept, so "ZEV" gives "ZEV.sig". Unlike the private key, the
        // signature is readable by all.
        if (!Write(args[2] + QStringLiteral(".sig"), signature,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther))
            return Fail(QStringLiteral("signature not written"));
        return 0;
    }
    // Reached for an unknown command or a wrong number of words; the exit code is 1, as for the
    // other failures.
    return Fail(QStringLiteral("usage: signupdate genkey <private.pem> <public.pem> | "
                               "signupdate sign <private.pem> <program>"));
}
