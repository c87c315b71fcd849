// Debian's aiosmtpd (run with /usr/bin/python3) on loopback for one test suite: a STARTTLS port, an
// implicit-TLS port and a plain port, all requiring a login with one user and password, plus a port
// nothing listens on. Every accepted mail is written to the inbox folder as "mail-N.eml": "MAIL <from>",
// "RCPT <to,...>", then the message as received.
//
//   static qmtest::SmtpServerFake smtp;   // SetUpTestSuite: smtp.Start(folder, ca, user, password)
#pragma once
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fakes/TestCa.h"

namespace qmtest {

// Base64 as a mail carries it (line breaks ignored).
inline std::string Unbase64(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != '\r' && c != '\n') clean += c;
    std::string out(clean.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return "<bad base64>";
    std::size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') ++pad;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// Decodes "=?UTF-8?B?...?=" words joined by folding.
inline std::string DecodeHeader(const std::string& value) {
    std::string out;
    for (std::size_t p = value.find("=?UTF-8?B?"); p != std::string::npos; p = value.find("=?UTF-8?B?", p)) {
        std::size_t start = p + 10, end = value.find("?=", start);
        out += Unbase64(value.substr(start, end - start));
        p = end;
    }
    return out;
}


class SmtpServerFake {
public:
    // Starts the servers with a certificate of `ca`; running() tells whether they listen.
    void Start(const std::string& folder, const TestCa& ca, const std::string& user, const std::string& password) {
        dir_ = folder;
        std::filesystem::create_directories(inbox());
        std::ofstream(dir_ + "/server.py") << kScript;
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return;
        pid_ = fork();
        if (pid_ < 0) return;
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // aiosmtpd's warnings and session traces go to a file, not the test output.
            const std::string errLog = dir_ + "/server.log";
            if (FILE* err = std::fopen(errLog.c_str(), "w")) dup2(fileno(err), 2);
            close(in[1]);
            close(out[0]);
            const std::string script = dir_ + "/server.py", box = inbox(), cert = ca.cert(), key = ca.key();
            execl("/usr/bin/python3", "python3", script.c_str(), box.c_str(), cert.c_str(), key.c_str(), user.c_str(),
                  password.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toServer_ = in[1];
        FILE* from = fdopen(out[0], "r");
        char line[256] = {0};
        // Blocks until the servers listen (or the script dies, which ends the read).
        const bool got = fgets(line, sizeof line, from) != nullptr;
        fclose(from);
        running_ = got && std::sscanf(line, "PORTS %d %d %d %d", &starttls, &implicit, &plain, &dead) == 4;
    }
    void Stop() {
        if (toServer_ >= 0) close(toServer_);
        toServer_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
        running_ = false;
    }
    bool running() const { return running_; }
    std::string inbox() const { return dir_ + "/inbox"; }

    // The mails received so far, oldest first.
    int MailCount() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(inbox())) n += e.path().extension() == ".eml";
        return n;
    }
    // The newest mail, or empty.
    std::string LastMail() const {
        std::string best;
        int most = 0;
        for (const auto& e : std::filesystem::directory_iterator(inbox())) {
            int n = 0;
            if (e.path().extension() == ".eml" && std::sscanf(e.path().filename().c_str(), "mail-%d.eml", &n) == 1 &&
                n > most) {
                most = n;
                best = e.path().string();
            }
        }
        if (best.empty()) return "";
        std::ifstream f(best, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    int starttls = 0, implicit = 0, plain = 0, dead = 0;

private:
    static constexpr const char* kScript = R"PY(
import os, socket, ssl, sys, threading
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, cert, key, user, password = sys.argv[1:6]
lock = threading.Lock()
count = [0]

class Handler:
    async def handle_DATA(self, server, session, envelope):
        with lock:
            count[0] += 1
            n = count[0]
        path = os.path.join(folder, "mail-%d.eml" % n)
        with open(path + ".tmp", "wb") as f:
            f.write(("MAIL %s\nRCPT %s\n" % (envelope.mail_from, ",".join(envelope.rcpt_tos))).encode())
            f.write(envelope.original_content)
        os.rename(path + ".tmp", path)
        return "250 OK"

def auth(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == user.encode() and data.password == password.encode()
    return AuthResult(success=ok, handled=False)

def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p

ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)
servers = [
    Controller(Handler(), hostname="127.0.0.1", port=free_port(), tls_context=ctx, require_starttls=True,
               auth_require_tls=True, auth_required=True, authenticator=auth),
    Controller(Handler(), hostname="127.0.0.1", port=free_port(), ssl_context=ctx,
               auth_require_tls=False, auth_required=True, authenticator=auth),
    Controller(Handler(), hostname="127.0.0.1", port=free_port(),
               auth_require_tls=False, auth_required=True, authenticator=auth),
]
for s in servers:
    s.start()
print("PORTS", *[s.port for s in servers], free_port(), flush=True)
sys.stdin.read()  # until the test closes the pipe (or dies)
for s in servers:
    s.stop()
)PY";

    std::string dir_;
    pid_t pid_ = -1;
    int toServer_ = -1;
    bool running_ = false;
};

}  // namespace qmtest
