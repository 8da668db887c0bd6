// Supplies one empty function; calling it has no effect.
void tiptoeGamePlaceholder() {}
