#!/bin/sh
# Makes the certificates of the loopback test servers, once; the files are kept in this folder. Test material only:
# nothing here is a secret, and nothing outside the tests trusts it.
#   TestCA.crt               the test certificate authority that the tests trust (its key is thrown away)
#   Server.crt/.key          a server certificate for 127.0.0.1 and localhost, signed by the test authority
#   Untrusted.crt/.key       a self-signed certificate for the same names, trusted by nobody
set -e
cd "$(dirname "$0")"
days=36500
cat > server.ext <<'EXT'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
EXT
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days $days -keyout TestCA.key -out TestCA.crt \
    -subj "/O=Burrowkeep tests/CN=Burrowkeep Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl req -newkey rsa:2048 -nodes -sha256 -keyout Server.key -out server.csr -subj "/O=Burrowkeep tests/CN=127.0.0.1"
openssl x509 -req -in server.csr -CA TestCA.crt -CAkey TestCA.key -CAcreateserial -sha256 -days $days \
    -extfile server.ext -out Server.crt
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days $days -keyout Untrusted.key -out Untrusted.crt \
    -subj "/O=Nobody/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost"
rm -f server.csr server.ext TestCA.srl TestCA.key
