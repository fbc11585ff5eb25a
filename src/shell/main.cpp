// Program entry: the windows come in a later change.
int main() { return 0; }
