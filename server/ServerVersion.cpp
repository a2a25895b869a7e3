// The server's version, printed by --version.
const char* ServerVersion() { return "0.1.0"; }
