#!/usr/bin/env bash
# Writes the tests' TLS files: a test CA, a server certificate it signed for 127.0.0.1 and
# localhost, and a second CA with its own server certificate (a chain the client does not
# trust). Valid for 100 years, so the checked-in copies outlive the project; run again to
# replace them (needs the openssl command, Debian package openssl).
set -euo pipefail
cd "$(dirname "$0")"
days=36500
make_ca() {  # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1-key.pem" -out "$1.pem" -days $days \
    -subj "/CN=$2" -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_server() {  # name ca
  openssl req -newkey rsa:2048 -nodes -keyout "$1-key.pem" -out "$1.csr" -subj "/CN=127.0.0.1" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2-key.pem" -CAcreateserial -out "$1.pem" -days $days \
    -extfile "$1.ext" 2>/dev/null
  rm -f "$1.csr" "$1.ext" "$2.srl"
}
make_ca ca "Tiptoe Test CA"
make_server server ca
make_ca other-ca "Unknown Test CA"
make_server other-server other-ca
rm -f ca-key.pem other-ca-key.pem
