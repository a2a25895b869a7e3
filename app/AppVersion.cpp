// The client's version code, as the server sees it.
int AppVersionCode() { return 124; }
