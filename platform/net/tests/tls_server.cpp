#include "platform/net/tests/tls_server.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

#include "platform/net/net.h"

namespace platform::net::testing {

namespace {
struct FreeKey {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeCertificate {
  void operator()(X509* c) const { X509_free(c); }
};
struct FreeContext {
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
struct FreeSsl {
  void operator()(SSL* s) const { SSL_free(s); }
};
struct FreeBio {
  void operator()(BIO* b) const { BIO_free(b); }
};

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test TLS server: ") + what);
}

// Self-signed, for the address the tests connect to, valid from an hour ago for a day.
std::unique_ptr<X509, FreeCertificate> MakeCertificate(EVP_PKEY* key) {
  std::unique_ptr<X509, FreeCertificate> cert(X509_new());
  Require(cert != nullptr, "X509_new");
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::random_device{}() & 0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (const auto& [nid, value] :
       {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr && X509_add_ext(cert.get(), ext, -1) == 1, "certificate extension");
    X509_EXTENSION_free(ext);
  }
  Require(X509_sign(cert.get(), key, EVP_sha256()) > 0, "X509_sign");
  return cert;
}
}  // namespace

struct HttpsServer::Tls {
  std::unique_ptr<SSL_CTX, FreeContext> context;
};

HttpsServer::HttpsServer(std::function<std::string(const std::string& head)> respond)
    : respond_(std::move(respond)), tls_(std::make_unique<Tls>()) {
  std::unique_ptr<EVP_PKEY, FreeKey> key(EVP_EC_gen("P-256"));
  Require(key != nullptr, "EVP_EC_gen");
  const auto cert = MakeCertificate(key.get());
  tls_->context.reset(SSL_CTX_new(TLS_server_method()));
  Require(tls_->context && SSL_CTX_use_certificate(tls_->context.get(), cert.get()) == 1 &&
              SSL_CTX_use_PrivateKey(tls_->context.get(), key.get()) == 1,
          "server context");

  certificate_file_ = std::filesystem::temp_directory_path() / ("orbanth_tls_" + std::to_string(::getpid()) + "_" +
                                                                std::to_string(std::random_device{}()) + ".pem");
  {
    std::unique_ptr<BIO, FreeBio> out(BIO_new_file(certificate_file_.c_str(), "w"));
    Require(out && PEM_write_bio_X509(out.get(), cert.get()) == 1, "writing the certificate");
  }
  SetTrustedCertificatesForTesting(certificate_file_);
  server_ = std::make_unique<LoopbackServer>([this](int fd, Clock::time_point deadline) { Serve(fd, deadline); });
}

HttpsServer::~HttpsServer() {
  server_.reset();
  SetTrustedCertificatesForTesting(std::nullopt);
  std::error_code ec;
  std::filesystem::remove(certificate_file_, ec);
}

void HttpsServer::Serve(int fd, Clock::time_point deadline) {
  // The socket blocks; every wait is bounded by the time the server has left.
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  const timeval limit{static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::unique_ptr<SSL, FreeSsl> ssl(SSL_new(tls_->context.get()));
  if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) {
    ERR_clear_error();  // the client refused the certificate, or went away
    return;
  }
  std::string head;
  char chunk[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int n = SSL_read(ssl.get(), chunk, sizeof chunk);
    if (n <= 0) {
      ERR_clear_error();
      return;
    }
    head.append(chunk, static_cast<std::size_t>(n));
  }
  ++requests_;
  const std::string response = respond_(head.substr(0, head.find("\r\n\r\n") + 4));
  for (std::size_t sent = 0; sent < response.size();) {
    const int n = SSL_write(ssl.get(), response.data() + sent, static_cast<int>(response.size() - sent));
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  SSL_shutdown(ssl.get());
  ERR_clear_error();
}

}  // namespace platform::net::testing
