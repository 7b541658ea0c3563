#!/usr/bin/env bash
# Makes a local test certificate authority and a server certificate it signs, for 127.0.0.1 and
# localhost, in DIR (default .tls/ at the top of the tree) unless they are already there:
#   ca.pem (the authority the client trusts), server.pem and server.key (the server's pair).
# The keys stay on this machine: the folder is not part of the repository.
set -euo pipefail
dir=${1:-$(cd "$(dirname "$0")/.." && pwd)/.tls}
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"
if [ -s ca.pem ] && [ -s server.pem ] && [ -s server.key ] &&
   openssl verify -CAfile ca.pem server.pem >/dev/null 2>&1 &&
   openssl x509 -checkend 86400 -noout -in server.pem >/dev/null 2>&1; then
    exit 0
fi
umask 077
tmp=$(mktemp -d ./make.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
    -subj "/CN=Corsalis local test CA" -keyout "$tmp/ca.key" -out "$tmp/ca.pem" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
    -keyout "$tmp/server.key" -out "$tmp/server.csr" 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost" >"$tmp/server.ext"
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca.key" -CAcreateserial \
    -days 825 -extfile "$tmp/server.ext" -out "$tmp/server.pem" 2>/dev/null
# The authority's key is needed for nothing else: it does not outlive this run.
mv "$tmp/server.key" server.key
mv "$tmp/server.pem" server.pem
mv "$tmp/ca.pem" ca.pem
chmod 644 ca.pem server.pem
echo "made a local test certificate authority and server certificate in $dir"
