// Options of the leak checker, linked into every program of a sanitizer build.

extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
    // At exit the leak check walks each thread's dynamic TLS blocks as it saw them allocated
    // through __tls_get_addr. With Debian 12's glibc it now and then reads a block that is gone
    // and the checker itself dies ("Tracer caught signal 11"), failing a program that leaked
    // nothing; without the interception that walk reads only what glibc itself reports.
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    // Qt 6.4 takes one reference too many on the fallback engine it makes for a text laid out in
    // a raw font (QTextEngine::fontEngine), so that engine, which its font cache keeps anyway,
    // outlives the cache at exit: one per face and script, not one per text. The faces of the
    // face catalog come through Qt's own font database, the others through fontconfig's.
    return "leak:QFontconfigDatabase::fontEngineMulti\n"
           "leak:QPlatformFontDatabase::fontEngineMulti\n";
}
