// The program's files, in place of the toolchain's file system (which is
// most of the page's script and a good part of its start): in a browser the
// files live in memory, a flat table under "/" where the page puts the data
// files and a run's reports go; under node they are the machine's own, so a
// test names them as for the native program. Only the calls the program
// makes are here; links and directory listings it never asks for.
mergeInto(LibraryManager.library, {
  $Files__postset: "Files.start(); Module['FS'] = {readFile: Files.readFile, writeFile: Files.writeFile};",
  $Files: {
    host: null,         // node's fs, when the files are the machine's
    memory: {},         // in a browser: absolute path -> {bytes, size}
    fds: [],            // fd -> {path, flags, pos, file | hostFd | console}
    lines: ['', ''],    // stdout and stderr in a browser, a line at a time

    start: function() {
      if (ENVIRONMENT_IS_NODE) Files.host = require('fs');
      for (var fd = 0; fd < 3; fd++) Files.fds[fd] = {path: '/dev/tty', flags: fd ? 1 : 0, pos: 0, console: fd};
    },

    // An error as the negative errno a syscall returns.
    fail: function(e) {
      var codes = {ENOENT: {{{ cDefine('ENOENT') }}}, EEXIST: {{{ cDefine('EEXIST') }}}, EACCES: {{{ cDefine('EACCES') }}},
        EPERM: {{{ cDefine('EPERM') }}}, EISDIR: {{{ cDefine('EISDIR') }}}, ENOTDIR: {{{ cDefine('ENOTDIR') }}},
        ENOSPC: {{{ cDefine('ENOSPC') }}}, EBADF: {{{ cDefine('EBADF') }}}, EINVAL: {{{ cDefine('EINVAL') }}},
        EMFILE: {{{ cDefine('EMFILE') }}}, EROFS: {{{ cDefine('EROFS') }}}, EXDEV: {{{ cDefine('EXDEV') }}},
        ENOTEMPTY: {{{ cDefine('ENOTEMPTY') }}}, ELOOP: {{{ cDefine('ELOOP') }}}};
      return -(typeof e === 'number' ? e : codes[e && e.code] || {{{ cDefine('EIO') }}});
    },

    // "/a/./b//c" and "c" (from "/") both name "/a/b/c".
    absolute: function(path) {
      var parts = [];
      path.split('/').forEach(function(part) {
        if (part === '..') parts.pop();
        else if (part && part !== '.') parts.push(part);
      });
      return '/' + parts.join('/');
    },

    entry: function(fd) {
      var e = Files.fds[fd];
      if (!e) throw {{{ cDefine('EBADF') }}};
      return e;
    },

    newFd: function(entry, from) {
      var fd = from || 0;
      while (Files.fds[fd]) fd++;
      Files.fds[fd] = entry;
      return fd;
    },

    hostFlags: function(flags) {
      var c = Files.host.constants, f = flags & {{{ cDefine('O_ACCMODE') }}};
      var out = f === {{{ cDefine('O_WRONLY') }}} ? c.O_WRONLY : f === {{{ cDefine('O_RDWR') }}} ? c.O_RDWR : c.O_RDONLY;
      [[{{{ cDefine('O_CREAT') }}}, c.O_CREAT], [{{{ cDefine('O_EXCL') }}}, c.O_EXCL], [{{{ cDefine('O_TRUNC') }}}, c.O_TRUNC],
       [{{{ cDefine('O_APPEND') }}}, c.O_APPEND], [{{{ cDefine('O_NONBLOCK') }}}, c.O_NONBLOCK],
       [{{{ cDefine('O_DIRECTORY') }}}, c.O_DIRECTORY], [{{{ cDefine('O_NOFOLLOW') }}}, c.O_NOFOLLOW]].forEach(function(p) {
        if ((flags & p[0]) && p[1]) out |= p[1];
      });
      return out;
    },

    open: function(path, flags, mode) {
      if (Files.host) return {path: path, flags: flags, pos: 0, hostFd: Files.host.openSync(path, Files.hostFlags(flags), mode)};
      var name = Files.absolute(path), file = Files.memory[name];
      if (name === '/') throw {{{ cDefine('EISDIR') }}};
      if (file && (flags & {{{ cDefine('O_CREAT') }}}) && (flags & {{{ cDefine('O_EXCL') }}})) throw {{{ cDefine('EEXIST') }}};
      if (!file) {
        if (!(flags & {{{ cDefine('O_CREAT') }}})) throw {{{ cDefine('ENOENT') }}};
        if (name.lastIndexOf('/') !== 0) throw {{{ cDefine('ENOENT') }}};  // no directories but "/"
        file = Files.memory[name] = {bytes: new Uint8Array(0), size: 0};
      }
      if (flags & {{{ cDefine('O_TRUNC') }}}) file.size = 0;
      return {path: name, flags: flags, pos: 0, file: file};
    },

    // {mode, size, ...} of a path or an open entry, in the host's terms.
    status: function(path, entry, follow) {
      var fs = Files.host;
      if (fs && entry) return fs.fstatSync(entry.console !== undefined ? entry.console : entry.hostFd);
      if (fs) return follow ? fs.statSync(path) : fs.lstatSync(path);
      if (entry && entry.console !== undefined) return {mode: 0x2190, size: 0};  // a character device
      var name = entry ? entry.path : Files.absolute(path), file = entry ? entry.file : Files.memory[name];
      if (name === '/') return {mode: 0x41ed, size: 4096};
      if (!file) throw {{{ cDefine('ENOENT') }}};
      return {mode: 0x81a4, size: file.size};
    },

    writeStat: function(buf, s) {
      var time = function(ms) { return Math.floor((ms || 0) / 1000); };
      HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_dev, 's.dev || 1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.__st_ino_truncated, 's.ino || 1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, 's.mode', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, 's.nlink || 1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_uid, 's.uid || 0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_gid, 's.gid || 0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_rdev, 's.rdev || 0', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_size, 's.size', 'i64') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blksize, '4096', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blocks, 's.blocks || Math.ceil(s.size / 512)', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_atim.tv_sec, 'time(s.atimeMs)', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mtim.tv_sec, 'time(s.mtimeMs)', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ctim.tv_sec, 'time(s.ctimeMs)', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ino, 's.ino || 1', 'i64') }}};
      return 0;
    },

    // Bytes to a descriptor at its position; the count written.
    write: function(e, bytes) {
      if (e.console !== undefined && !Files.host) {
        var text = Files.lines[e.console - 1] + UTF8ArrayToString(bytes, 0, bytes.length), cut = text.lastIndexOf('\n');
        if (cut >= 0) text.slice(0, cut).split('\n').forEach(e.console === 1 ? out : err);
        Files.lines[e.console - 1] = text.slice(cut + 1);
        return bytes.length;
      }
      if (Files.host) {
        var fd = e.console !== undefined ? e.console : e.hostFd;
        for (;;) {
          try {
            var n = Files.host.writeSync(fd, bytes, 0, bytes.length, e.console !== undefined ? null : e.pos);
            break;
          } catch (x) {
            if (x.code !== 'EAGAIN') throw x;  // a full pipe: wait for its reader
          }
        }
        e.pos += n;
        return n;
      }
      var f = e.file, at = (e.flags & {{{ cDefine('O_APPEND') }}}) ? f.size : e.pos, end = at + bytes.length;
      if (end > f.bytes.length) {
        var grown = new Uint8Array(Math.max(end, f.bytes.length * 2));
        grown.set(f.bytes.subarray(0, f.size));
        f.bytes = grown;
      }
      f.bytes.set(bytes, at);
      f.size = Math.max(f.size, end);
      e.pos = end;
      return bytes.length;
    },

    read: function(e, into) {
      if (e.console !== undefined) return 0;  // no input through stdin
      var n;
      if (Files.host) n = Files.host.readSync(e.hostFd, into, 0, into.length, e.pos);
      else n = Math.max(0, Math.min(into.length, e.file.size - e.pos));
      if (!Files.host) into.set(e.file.bytes.subarray(e.pos, e.pos + n));
      e.pos += n;
      return n;
    },

    // Reads or writes (move) through each buffer of an iovec list until one
    // comes up short; the bytes moved go to *pnum.
    transfer: function(fd, iov, iovcnt, pnum, move) {
      try {
        var e = Files.entry(fd), total = 0;
        for (var i = 0; i < iovcnt; i++, iov += {{{ C_STRUCTS.iovec.__size__ }}}) {
          var ptr = {{{ makeGetValue('iov', C_STRUCTS.iovec.iov_base, 'i32') }}};
          var len = {{{ makeGetValue('iov', C_STRUCTS.iovec.iov_len, 'i32') }}};
          var n = move(e, ptr, len);
          total += n;
          if (n < len) break;
        }
        {{{ makeSetValue('pnum', 0, 'total', 'i32') }}};
        return 0;
      } catch (x) { return -Files.fail(x); }
    },

    // For the page and for tests: a file's bytes (or text), and a new file.
    readFile: function(path, opts) {
      var bytes = Files.host ? Files.host.readFileSync(path) : null;
      if (!bytes) {
        var file = Files.memory[Files.absolute(path)];
        if (!file) throw new Error(path + ': no such file');
        bytes = file.bytes.slice(0, file.size);
      }
      return opts && opts.encoding === 'utf8' ? UTF8ArrayToString(bytes, 0, bytes.length) : new Uint8Array(bytes);
    },
    writeFile: function(path, data) {
      if (Files.host) return Files.host.writeFileSync(path, data);
      var bytes = typeof data === 'string' ? intArrayFromString(data, true) : data;
      Files.memory[Files.absolute(path)] = {bytes: new Uint8Array(bytes), size: bytes.length};
    },
  },

  // Each call returns -errno; the WASI ones (fd_*) return errno itself.
  __syscall_open__deps: ['$Files'],
  __syscall_open: function(path, flags, varargs) {
    try {
      var mode = (flags & {{{ cDefine('O_CREAT') }}}) ? HEAP32[varargs >> 2] : 0;
      return Files.newFd(Files.open(UTF8ToString(path), flags, mode));
    } catch (e) { return Files.fail(e); }
  },
  fd_close__deps: ['$Files'],
  fd_close: function(fd) {
    try {
      var e = Files.entry(fd);
      delete Files.fds[fd];
      var shared = Files.fds.some(function(other) { return other && other.hostFd === e.hostFd; });
      if (e.hostFd !== undefined && !shared) Files.host.closeSync(e.hostFd);
      return 0;
    } catch (e) { return -Files.fail(e); }
  },
  fd_read__deps: ['$Files'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    return Files.transfer(fd, iov, iovcnt, pnum, function(e, ptr, len) {
      return Files.read(e, HEAPU8.subarray(ptr, ptr + len));
    });
  },
  fd_write__deps: ['$Files'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    return Files.transfer(fd, iov, iovcnt, pnum, function(e, ptr, len) {
      return Files.write(e, HEAPU8.slice(ptr, ptr + len));
    });
  },
  fd_seek__deps: ['$Files'],
  fd_seek: function(fd, {{{ defineI64Param('offset') }}}, whence, newOffset) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    try {
      var e = Files.entry(fd), offset = offset_high * 0x100000000 + (offset_low >>> 0);
      if (e.console !== undefined) return {{{ cDefine('ESPIPE') }}};
      var base = whence === {{{ cDefine('SEEK_CUR') }}} ? e.pos : whence === {{{ cDefine('SEEK_END') }}} ? Files.status(null, e).size : 0;
      if (base + offset < 0) return {{{ cDefine('EINVAL') }}};
      e.pos = base + offset;
      {{{ makeSetValue('newOffset', '0', 'e.pos', 'i64') }}};
      return 0;
    } catch (e) { return -Files.fail(e); }
  },
  fd_sync__deps: ['$Files'],
  fd_sync: function(fd) {
    try {
      var e = Files.entry(fd);
      if (e.hostFd !== undefined) Files.host.fsyncSync(e.hostFd);
      return 0;
    } catch (e) { return -Files.fail(e); }
  },
  fd_fdstat_get__deps: ['$Files'],
  fd_fdstat_get: function(fd, pbuf) {
    try {
      var mode = Files.status(null, Files.entry(fd)).mode & 0xf000;
      var type = mode === 0x2000 ? {{{ cDefine('__WASI_FILETYPE_CHARACTER_DEVICE') }}} :
                 mode === 0x4000 ? {{{ cDefine('__WASI_FILETYPE_DIRECTORY') }}} : {{{ cDefine('__WASI_FILETYPE_REGULAR_FILE') }}};
      HEAPU8.fill(0, pbuf, pbuf + {{{ C_STRUCTS.__wasi_fdstat_t.__size__ }}});
      {{{ makeSetValue('pbuf', C_STRUCTS.__wasi_fdstat_t.fs_filetype, 'type', 'i8') }}};
      return 0;
    } catch (e) { return -Files.fail(e); }
  },
  __syscall_fstat64__deps: ['$Files'],
  __syscall_fstat64: function(fd, buf) {
    try { return Files.writeStat(buf, Files.status(null, Files.entry(fd))); } catch (e) { return Files.fail(e); }
  },
  __syscall_stat64__deps: ['$Files'],
  __syscall_stat64: function(path, buf) {
    try { return Files.writeStat(buf, Files.status(UTF8ToString(path), null, true)); } catch (e) { return Files.fail(e); }
  },
  __syscall_lstat64__deps: ['$Files'],
  __syscall_lstat64: function(path, buf) {
    try { return Files.writeStat(buf, Files.status(UTF8ToString(path), null, false)); } catch (e) { return Files.fail(e); }
  },
  __syscall_fstatat64__deps: ['$Files'],
  __syscall_fstatat64: function(dirfd, path, buf, flags) {
    var name = UTF8ToString(path);
    if (dirfd !== {{{ cDefine('AT_FDCWD') }}} && name[0] !== '/') return -{{{ cDefine('ENOSYS') }}};
    try {
      return Files.writeStat(buf, Files.status(name, null, !(flags & {{{ cDefine('AT_SYMLINK_NOFOLLOW') }}})));
    } catch (e) { return Files.fail(e); }
  },
  // Whether a report's path can be written, asked before the run: the
  // machine's answer under node; in a browser whatever is there may be.
  __syscall_faccessat__deps: ['$Files'],
  __syscall_faccessat: function(dirfd, path, amode, flags) {
    var name = UTF8ToString(path);
    if (dirfd !== {{{ cDefine('AT_FDCWD') }}} && name[0] !== '/') return -{{{ cDefine('ENOSYS') }}};
    try {
      if (Files.host) Files.host.accessSync(name, amode);
      else Files.status(name, null, true);
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_dup__deps: ['$Files'],
  __syscall_dup: function(fd) {
    try { return Files.newFd(Object.assign({}, Files.entry(fd))); } catch (e) { return Files.fail(e); }
  },
  __syscall_fcntl64__deps: ['$Files'],
  __syscall_fcntl64: function(fd, cmd, varargs) {
    try {
      var e = Files.entry(fd);
      if (cmd === {{{ cDefine('F_GETFL') }}}) return e.flags;
      if (cmd === {{{ cDefine('F_SETFL') }}}) e.flags = (e.flags & {{{ cDefine('O_ACCMODE') }}}) | (HEAP32[varargs >> 2] & ~{{{ cDefine('O_ACCMODE') }}});
      if (cmd === {{{ cDefine('F_DUPFD') }}}) return Files.newFd(Object.assign({}, e), HEAP32[varargs >> 2]);
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  // The standard streams are a terminal (their output goes a line at a
  // time); nothing else is.
  __syscall_ioctl__deps: ['$Files'],
  __syscall_ioctl: function(fd, op, varargs) {
    try { return Files.entry(fd).console !== undefined ? 0 : -{{{ cDefine('ENOTTY') }}}; } catch (e) { return Files.fail(e); }
  },
  __syscall_getcwd__deps: ['$Files'],
  __syscall_getcwd: function(buf, size) {
    var cwd = Files.host ? process.cwd() : '/';
    if (size < lengthBytesUTF8(cwd) + 1) return -{{{ cDefine('ERANGE') }}};
    stringToUTF8(cwd, buf, size);
    return buf;
  },
  // There are no links here (and the program has no file of its own).
  __syscall_readlink__deps: ['$Files'],
  __syscall_readlink: function(path, buf, size) {
    try {
      Files.status(UTF8ToString(path), null, false);
      return -{{{ cDefine('EINVAL') }}};
    } catch (e) { return Files.fail(e); }
  },
  __syscall_rename__deps: ['$Files'],
  __syscall_rename: function(from, to) {
    var a = UTF8ToString(from), b = UTF8ToString(to);
    try {
      if (Files.host) {
        Files.host.renameSync(a, b);
        return 0;
      }
      var file = Files.memory[Files.absolute(a)];
      if (!file) return -{{{ cDefine('ENOENT') }}};
      delete Files.memory[Files.absolute(a)];
      Files.memory[Files.absolute(b)] = file;
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_unlink__deps: ['$Files'],
  __syscall_unlink: function(path) {
    var name = UTF8ToString(path);
    try {
      if (Files.host) {
        Files.host.unlinkSync(name);
        return 0;
      }
      var key = Files.absolute(name);
      if (!Files.memory[key]) return -{{{ cDefine('ENOENT') }}};
      delete Files.memory[key];
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_chmod__deps: ['$Files'],
  __syscall_chmod: function(path, mode) {
    try {
      if (Files.host) Files.host.chmodSync(UTF8ToString(path), mode);
      else Files.status(UTF8ToString(path));
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_fchmod__deps: ['$Files'],
  __syscall_fchmod: function(fd, mode) {
    try {
      var e = Files.entry(fd);
      if (e.hostFd !== undefined) Files.host.fchmodSync(e.hostFd, mode);
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_fchown32__deps: ['$Files'],
  __syscall_fchown32: function(fd, owner, group) {
    try {
      var e = Files.entry(fd);
      if (e.hostFd !== undefined) Files.host.fchownSync(e.hostFd, owner, group);
      return 0;
    } catch (e) { return Files.fail(e); }
  },
  __syscall_getdents64: function(fd, dirp, count) {
    return -{{{ cDefine('ENOSYS') }}};
  },
});
