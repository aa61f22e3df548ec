// Makes the Windows installation of the tests trust a private test authority: adds a certificate
// (PEM or DER) to the local machine's "Root" store, or takes it out again. Run inside the tests' own
// Wine prefix, it changes that prefix's registry only.
//
// trust_root.exe [--remove] CERTIFICATE
//   without --remove  the certificate is added (an existing copy is replaced)
//   --remove          every copy of the certificate is deleted from the store
// Exit code 0 on success; 1 with a line on standard error otherwise.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const wchar_t* what) {
    std::fwprintf(stderr, L"trust_root: %ls (error %lu)\n", what, GetLastError());
    return 1;
}

bool ReadFileBytes(const wchar_t* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The DER bytes of the first certificate of a PEM file, or the file itself when it is DER already.
std::vector<BYTE> CertificateBytes(const std::string& file) {
    const std::string header = "-----BEGIN CERTIFICATE-----";
    const std::size_t begin = file.find(header);
    if (begin == std::string::npos) return std::vector<BYTE>(file.begin(), file.end());
    const std::string footer = "-----END CERTIFICATE-----";
    const std::size_t end = file.find(footer, begin);
    if (end == std::string::npos) return {};
    const std::string pem = file.substr(begin, end + footer.size() - begin);
    DWORD size = 0;
    if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                              &size, nullptr, nullptr)) {
        return {};
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                              &size, nullptr, nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool remove = false;
    const wchar_t* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--remove") == 0) {
            remove = true;
        } else if (!path) {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fwprintf(stderr, L"usage: trust_root [--remove] CERTIFICATE\n");
        return 2;
    }
    std::string file;
    if (!ReadFileBytes(path, file)) return Fail(L"the certificate file can't be read");
    const std::vector<BYTE> der = CertificateBytes(file);
    if (der.empty()) return Fail(L"the file holds no certificate");
    PCCERT_CONTEXT certificate =
        CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    if (!certificate) return Fail(L"the certificate can't be read");
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) {
        CertFreeCertificateContext(certificate);
        return Fail(L"the local machine's Root store can't be opened");
    }
    int result = 0;
    if (remove) {
        for (;;) {
            PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING,
                                                              certificate, nullptr);
            if (!found) break;
            // Deleting frees the context it is given.
            if (!CertDeleteCertificateFromStore(found)) {
                result = Fail(L"the certificate can't be deleted from the store");
                break;
            }
        }
    } else if (!CertAddCertificateContextToStore(store, certificate, CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
        result = Fail(L"the certificate can't be added to the store");
    }
    CertCloseStore(store, 0);
    CertFreeCertificateContext(certificate);
    return result;
}
