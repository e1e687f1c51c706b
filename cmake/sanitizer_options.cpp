// Options of the leak checker, linked into every program of a sanitizer build.

extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
    // At exit the leak check walks each thread's dynamic TLS blocks as it saw them allocated
    // through __tls_get_addr. With Debian 12's glibc it now and then reads a block that is gone
    // and the checker itself dies ("Tracer caught signal 11"), failing a program that leaked
    // nothing; without the interception that walk reads only what glibc itself reports.
    return "intercept_tls_get_addr=0";
}
