// kestro-tool set-editor-password: the password the definitions editor asks for, as the salted hash
// the program reads. The password itself is never printed.
#include <ostream>

#include "commands.h"
#include "common/pbkdf2_password_hasher.h"
#include "common/settings.h"
#include "shell/editor_access.h"

#ifdef _WIN32
#include "platform/win32/bcrypt_key_derivation.h"
#include "platform/win32/win32_registry.h"
#else
#include "platform/openssl/openssl_key_derivation.h"
#endif

namespace kestro::tool {

namespace {

constexpr const char* kName = "set-editor-password";
constexpr const char* kMachineKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvel";

}  // namespace

int SetEditorPassword(const Args& args, std::ostream& out, std::ostream& err) {
    // The arguments are not repeated in any message: one of them is the password.
    if (args.size() != 1) return ArgumentError(err, kName, OneArgumentProblem(args, "PASSWORD"));
    std::string password = args[0];
    if (password == "-") password = PasswordFromStandardInput();
    if (password.empty()) return ArgumentError(err, kName, "the password is empty");

#ifdef _WIN32
    BCryptKeyDerivation system;
#else
    OpenSslKeyDerivation system;
#endif
    Pbkdf2PasswordHasher hasher(system);
    const std::string hash = hasher.Hash(password);
    ForgetText(password);
    if (hash.empty()) {
        err << "kestro-tool " << kName << ": this computer's cryptography service could not hash the password\n";
        return 1;
    }

#ifdef _WIN32
    Win32Registry registry;
    if (!registry.WriteString(RegRoot::LocalMachine, kQuorvelKey, kEditorPasswordValue, hash, false)) {
        err << "kestro-tool " << kName << ": could not write " << kEditorPasswordValue << " under " << kMachineKey
            << ": only an administrator can (run it from a command prompt opened with \"Run as administrator\")\n";
        return 1;
    }
    out << "The definitions editor's password is set (" << kEditorPasswordValue << " under " << kMachineKey
        << ").\n";
#else
    // No registry here: the value to store on the Windows computer, and how.
    out << hash << "\n";
    err << "Store it on the Windows computer as the string value " << kEditorPasswordValue << " under "
        << kMachineKey << " (32-bit view), from a command prompt opened as administrator:\n"
        << "  reg add HKLM\\SOFTWARE\\Quorvel /reg:32 /f /v " << kEditorPasswordValue << " /t REG_SZ /d \"" << hash
        << "\"\n";
#endif
    return 0;
}

}  // namespace kestro::tool
