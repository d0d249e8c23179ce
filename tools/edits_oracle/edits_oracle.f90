! tools/edits_oracle/edits_oracle.f90
!
! Writes the table of expected edit results that platform/tests/edits_test.cpp checks
! the edit library against (platform/tests/data/edits_expected.txt). Built and run by
! hand only when the table is to be regenerated; see README in this folder.
!
! Line kinds (fields separated by '|'):
!   W|format|values|[record]    output: the values written with the format into one
!                               record; W|format|values|ERR when the write fails
!   T|format|values|[record]    output: as W, trailing blanks trimmed (for formats that
!                               stop before their end or tab back over the last field)
!   M|format|values|[r1][r2]..  output of several records (trailing blanks trimmed)
!   R|format|text|type|result   formatted read of one item from the text; result is
!                               the value (hex of the binary value, T/F, [text]) or ERR
!   L|text|types|status|values  list-directed read; status OK, EOF or ERR; values is
!                               ';'-separated (hex, T/F, [text])
! Values are type:payload separated by ';', with types r8 and r4 (payload: hex of the
! binary value), i4 and i8 (decimal), l (T or F) and a (the text).
module oracle_support
  use, intrinsic :: ieee_arithmetic
  implicit none
  integer, parameter :: dp = kind(1d0), sp = kind(1.0)
contains
  function hx8(x) result(h)
    real(dp), intent(in) :: x
    character(16) :: h
    write (h, '(Z16.16)') x
  end function
  function hx4(x) result(h)
    real(sp), intent(in) :: x
    character(8) :: h
    write (h, '(Z8.8)') x
  end function
  function dec(i) result(t)
    integer(8), intent(in) :: i
    character(:), allocatable :: t
    character(24) :: b
    write (b, '(I0)') i
    t = trim(b)
  end function

  subroutine emit(fmt, vals, buf, ios)
    character(*), intent(in) :: fmt, vals, buf
    integer, intent(in) :: ios
    integer :: p
    if (ios /= 0) then
      write (*, '(5A)') 'W|', fmt, '|', vals, '|ERR'
    else
      p = index(buf, '~', back=.true.)
      write (*, '(7A)') 'W|', fmt, '|', vals, '|[', buf(1:p-1), ']'
    end if
  end subroutine

  subroutine emit_t(fmt, vals, buf, ios)
    character(*), intent(in) :: fmt, vals, buf
    integer, intent(in) :: ios
    if (ios /= 0) then
      write (*, '(5A)') 'T|', fmt, '|', vals, '|ERR'
    else
      write (*, '(7A)') 'T|', fmt, '|', vals, '|[', trim(buf), ']'
    end if
  end subroutine

  ! Writes with the format followed by a '~' sentinel so trailing blanks are kept.
  function wfmt(fmt) result(f)
    character(*), intent(in) :: fmt
    character(:), allocatable :: f
    f = '(' // fmt // ',"~")'
  end function

  subroutine w8(fmt, x)
    character(*), intent(in) :: fmt
    real(dp), intent(in) :: x
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) x
    call emit(fmt, 'r8:' // hx8(x), buf, ios)
  end subroutine
  subroutine w4(fmt, x)
    character(*), intent(in) :: fmt
    real(sp), intent(in) :: x
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) x
    call emit(fmt, 'r4:' // hx4(x), buf, ios)
  end subroutine
  subroutine wi4(fmt, i)
    character(*), intent(in) :: fmt
    integer, intent(in) :: i
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) i
    call emit(fmt, 'i4:' // dec(int(i, 8)), buf, ios)
  end subroutine
  subroutine wi8(fmt, i)
    character(*), intent(in) :: fmt
    integer(8), intent(in) :: i
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) i
    call emit(fmt, 'i8:' // dec(i), buf, ios)
  end subroutine
  subroutine wl(fmt, l)
    character(*), intent(in) :: fmt
    logical, intent(in) :: l
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) l
    if (l) then
      call emit(fmt, 'l:T', buf, ios)
    else
      call emit(fmt, 'l:F', buf, ios)
    end if
  end subroutine
  subroutine wa(fmt, a)
    character(*), intent(in) :: fmt, a
    character(600) :: buf
    integer :: ios
    buf = ' '
    write (buf, wfmt(fmt), iostat=ios) a
    call emit(fmt, 'a:' // a, buf, ios)
  end subroutine

  ! Formatted reads of one item.
  subroutine r8(fmt, text)
    character(*), intent(in) :: fmt, text
    real(dp) :: x
    integer :: ios
    x = 0
    read (text, fmt, iostat=ios) x
    if (ios /= 0) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|r8|ERR'
    else
      write (*, '(6A)') 'R|', fmt, '|', text, '|r8|', hx8(x)
    end if
  end subroutine
  subroutine r4(fmt, text)
    character(*), intent(in) :: fmt, text
    real(sp) :: x
    integer :: ios
    x = 0
    read (text, fmt, iostat=ios) x
    if (ios /= 0) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|r4|ERR'
    else
      write (*, '(6A)') 'R|', fmt, '|', text, '|r4|', hx4(x)
    end if
  end subroutine
  subroutine ri4(fmt, text)
    character(*), intent(in) :: fmt, text
    integer :: i, ios
    i = 0
    read (text, fmt, iostat=ios) i
    if (ios /= 0) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|i4|ERR'
    else
      write (*, '(6A)') 'R|', fmt, '|', text, '|i4|', dec(int(i, 8))
    end if
  end subroutine
  subroutine rl(fmt, text)
    character(*), intent(in) :: fmt, text
    logical :: l
    integer :: ios
    l = .false.
    read (text, fmt, iostat=ios) l
    if (ios /= 0) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|l|ERR'
    else if (l) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|l|T'
    else
      write (*, '(5A)') 'R|', fmt, '|', text, '|l|F'
    end if
  end subroutine
  subroutine ra(fmt, text)
    character(*), intent(in) :: fmt, text
    character(8) :: a
    integer :: ios
    a = 'xxxxxxxx'
    read (text, fmt, iostat=ios) a
    if (ios /= 0) then
      write (*, '(5A)') 'R|', fmt, '|', text, '|a8|ERR'
    else
      write (*, '(7A)') 'R|', fmt, '|', text, '|a8|[', a, ']'
    end if
  end subroutine

  function lstat(ios) result(t)
    integer, intent(in) :: ios
    character(3) :: t
    if (ios == 0) then
      t = 'OK'
    else if (ios < 0) then
      t = 'EOF'
    else
      t = 'ERR'
    end if
  end function

  ! List-directed reads of three reals / three integers; unread targets keep -9.
  subroutine lr8(text)
    character(*), intent(in) :: text
    real(dp) :: x(3)
    integer :: ios
    x = -9
    read (text, *, iostat=ios) x
    write (*, '(11A)') 'L|', text, '|r8;r8;r8|', trim(lstat(ios)), '|', &
      hx8(x(1)), ';', hx8(x(2)), ';', hx8(x(3))
  end subroutine
  subroutine li4(text)
    character(*), intent(in) :: text
    integer :: j(3), ios
    j = -9
    read (text, *, iostat=ios) j
    write (*, '(11A)') 'L|', text, '|i4;i4;i4|', trim(lstat(ios)), '|', &
      dec(int(j(1), 8)), ';', dec(int(j(2), 8)), ';', dec(int(j(3), 8))
  end subroutine
  subroutine lmix(text)
    character(*), intent(in) :: text
    integer :: j, ios
    real(dp) :: x
    character(8) :: a
    logical :: l
    character(1) :: lc
    j = -9
    x = -9
    a = 'xxxxxxxx'
    l = .false.
    read (text, *, iostat=ios) j, x, a, l
    lc = 'F'
    if (l) lc = 'T'
    write (*, '(13A)') 'L|', text, '|i4;r8;a8;l|', trim(lstat(ios)), '|', &
      dec(int(j, 8)), ';', hx8(x), ';[', a, '];', lc
  end subroutine
end module

program edits_oracle
  use oracle_support
  implicit none
  real(dp), allocatable :: dv(:)
  real(sp), allocatable :: sv(:)
  integer(8), allocatable :: iv(:)
  character(12), allocatable :: rf(:), gf(:), ifm(:)
  character(120) :: recs(4)
  character(200) :: buf
  real(dp) :: inf, nan, b
  integer :: i, k, ios

  inf = ieee_value(inf, ieee_positive_inf)
  nan = ieee_value(nan, ieee_quiet_nan)

  ! ---- real values --------------------------------------------------------------
  dv = [0d0, -0d0, 1d0, -1d0, 0.5d0, -0.5d0, 0.125d0, 0.375d0, 2.5d0, 3.5d0, &
        1d0/3d0, -2d0/3d0, 3.141592653589793d0, 2.718281828459045d0, 1d-5, &
        1.23456789d-30, 9.9995d0, 9.9996d0, 99999.5d0, 99999.49d0, 0.099999d0, &
        0.0999995d0, 0.1d0, 0.09995d0, 0.095d0, 1d10, 1.5d100, -1.5d100, 1d-100, &
        1d300, -1d-300, transfer(1_8, 0d0), huge(1d0), tiny(1d0), 123456.789d0, &
        -123456.789d0, 0.000123d0, 1d15, 1d16, 999.5d0, 0.95d0, 0.995d0, &
        0.0005d0, -0.0004d0, 12345.678d0, 5d9, 1d99, 9.9999999d99, 1d-99, 0.999999d-99, &
        inf, -inf, nan]
  ! Boundaries of the G range for d = 5 and their neighbours.
  do i = -1, 5
    b = 10d0**i - 0.5d0 * 10d0**(i - 5)
    dv = [dv, nearest(b, -1d0), b, nearest(b, 1d0)]
  end do
  ! ...and for d = 3.
  do i = -1, 3
    b = 10d0**i - 0.5d0 * 10d0**(i - 3)
    dv = [dv, nearest(b, -1d0), b, nearest(b, 1d0)]
  end do

  rf = [character(12) :: 'F10.3', 'F8.0', 'F3.1', 'F5.2', 'F4.2', 'F12.6', 'F20.10', &
        'F7.2', 'F3.0', 'F1.0', 'F0.3', 'F9.4', 'F6.4', 'F8.2', 'F40.20', &
        '1PF10.3', '-1PF10.3', '2PF10.3', &
        'E12.5', 'E10.3', 'E9.3', 'E8.1', 'E15.7', 'E12.3E1', 'E14.5E3', 'E12.0', &
        'E11.4E4', 'E7.1', 'E6.0', 'E30.20', &
        '1PE12.5', '1PE11.4', '1PE14.7', '1PE16.8', '1PE24.16', '1PE13.5', &
        '1PE12.4', '2PE12.5', '-1PE12.5', '0PE12.5', '6PE12.5', '7PE12.5', &
        '-4PE12.5', '-5PE12.5', '1PE12.0', '1PE10.3E3', &
        'ES12.5', 'ES10.3E3', 'ES9.2', 'D15.8', '1PD15.8', &
        'G12.5', 'G14.6', 'G10.3', 'G12.5E3', '1PG12.5', 'G8.1', 'G15.7', &
        'G24.16', '2PG12.5', '-1PG12.5', 'G12.0', 'G9.3', 'G7.3', 'G11.5', &
        'G10.3E1', 'G12.5E4', 'G6.1', 'G4.1', 'G3.1', '1PG12.0', 'G5.1E1']
  do k = 1, size(rf)
    do i = 1, size(dv)
      call w8(trim(rf(k)), dv(i))
    end do
  end do
  ! Sign control.
  call w8('SP,F8.3', 1.5d0)
  call w8('SP,E12.4', 1.5d0)
  call w8('SP,1PG12.4', 0.5d0)
  call w8('SP,F8.3', -1.5d0)
  call w8('SP,F8.3', inf)
  call w8('SP,F4.0', 0d0)
  call w8('SP,F3.1', 0.25d0)

  ! ---- single-precision values --------------------------------------------------
  sv = [0.1, 1.0/3.0, 1e-38, 3.4e38, -2.5, 1e-45, 123456.7, 0.9999995]
  ! G range boundaries for d = 5 in single precision and their neighbours.
  block
    real(sp) :: bs
    do i = -1, 5
      bs = 10.0**i - 0.5 * 10.0**(i - 5)
      sv = [sv, nearest(bs, -1.0), bs, nearest(bs, 1.0)]
    end do
  end block
  gf = [character(12) :: 'F10.3', 'E12.5', '1PE12.5', 'E25.17', 'G14.6', 'F30.20', &
        'G15.8', '1PE11.4', 'G12.5', 'G12.3']
  do k = 1, size(gf)
    do i = 1, size(sv)
      call w4(trim(gf(k)), sv(i))
    end do
  end do

  ! ---- integers -------------------------------------------------------------------
  iv = [0_8, 1_8, -1_8, 7_8, 99_8, 100_8, -99_8, -100_8, 12345_8, -12345_8, 123456_8, &
        2147483647_8, -2147483648_8]
  ifm = [character(12) :: 'I5', 'I5.3', 'I5.0', 'I1', 'I3', 'I10', 'I12.10', 'I0', &
         'I2.2', 'G10.3', 'I11', 'SP,I6', 'I0.4']
  do k = 1, size(ifm)
    do i = 1, size(iv)
      call wi4(trim(ifm(k)), int(iv(i)))
    end do
  end do
  call wi8('I20', 9223372036854775807_8)
  call wi8('I20', -9223372036854775807_8 - 1)
  call wi8('I0', -9223372036854775807_8 - 1)
  call wi8('I19', -9223372036854775807_8 - 1)
  call wi4('E10.3', 42)
  call wi4('F10.3', 42)
  call w8('I5', 1d0)

  ! ---- logicals and texts ---------------------------------------------------------
  call wl('L1', .true.)
  call wl('L5', .false.)
  call wl('G5.2', .true.)
  call wl('L0', .true.)
  call wl('I5', .true.)
  call wa('A', 'HELLO')
  call wa('A3', 'HELLO')
  call wa('A10', 'HELLO')
  call wa('G8.2', 'HELLO')
  call wa('A5', 'HELLO')
  call wa('I5', 'HELLO')

  ! ---- records of several items ---------------------------------------------------
  buf = ' '
  write (buf, wfmt("(1X,A,I5,1PE12.5,F8.2,2X,'text')"), iostat=ios) 'HELLO', 5, 1.5d0, 2.25d0
  call emit("(1X,A,I5,1PE12.5,F8.2,2X,'text')", 'a:HELLO;i4:5;r8:' // hx8(1.5d0) // ';r8:' // &
            hx8(2.25d0), buf, ios)
  buf = ' '
  write (buf, wfmt('(A8,1P4E16.8)'), iostat=ios) 'RVNODDIS', 1d0, -2.5d-3, 3.25d7, 0d0
  call emit('(A8,1P4E16.8)', 'a:RVNODDIS;r8:' // hx8(1d0) // ';r8:' // hx8(-2.5d-3) // ';r8:' // &
            hx8(3.25d7) // ';r8:' // hx8(0d0), buf, ios)
  buf = ' '
  write (buf, wfmt('(8X,1P4E24.16)'), iostat=ios) 1d0/3d0, -2d0/3d0, 1d200, 1d-200
  call emit('(8X,1P4E24.16)', 'r8:' // hx8(1d0/3d0) // ';r8:' // hx8(-2d0/3d0) // ';r8:' // &
            hx8(1d200) // ';r8:' // hx8(1d-200), buf, ios)
  buf = ' '
  write (buf, wfmt('(I3,T10,A,TL3,A,TR2,I2)'), iostat=ios) 1, 'ABCDE', 'xy', 42
  call emit('(I3,T10,A,TL3,A,TR2,I2)', 'i4:1;a:ABCDE;a:xy;i4:42', buf, ios)
  buf = ' '
  write (buf, wfmt('(2(I3,1X),F6.2)'), iostat=ios) 1, 2, 3.5d0
  call emit('(2(I3,1X),F6.2)', 'i4:1;i4:2;r8:' // hx8(3.5d0), buf, ios)
  buf = ' '
  write (buf, wfmt('(2(A2,2(I2)))'), iostat=ios) 'ab', 1, 2, 'cd', 3, 4
  call emit('(2(A2,2(I2)))', 'a:ab;i4:1;i4:2;a:cd;i4:3;i4:4', buf, ios)
  buf = ' '
  write (buf, '(A,:,I5)', iostat=ios) 'only'
  call emit_t('(A,:,I5)', 'a:only', buf, ios)
  buf = ' '
  write (buf, wfmt("('x=',SP,F6.2,SS,F6.2,S,I3)"), iostat=ios) 1.5d0, 1.5d0, 7
  call emit("('x=',SP,F6.2,SS,F6.2,S,I3)", 'r8:' // hx8(1.5d0) // ';r8:' // hx8(1.5d0) // &
            ';i4:7', buf, ios)
  buf = ' '
  write (buf, wfmt("(5HHELLO,I3,'It''s',""q""""q"")"), iostat=ios) 12
  call emit("(5HHELLO,I3,'It''s',""q""""q"")", 'i4:12', buf, ios)
  buf = ' '
  write (buf, wfmt('(1X, 2PE12.4, E12.4, 0P, E12.4, F8.3)'), iostat=ios) 1.5d0, 1.5d0, 1.5d0, 1.5d0
  call emit('(1X, 2PE12.4, E12.4, 0P, E12.4, F8.3)', 'r8:' // hx8(1.5d0) // ';r8:' // hx8(1.5d0) &
            // ';r8:' // hx8(1.5d0) // ';r8:' // hx8(1.5d0), buf, ios)
  buf = ' '
  write (buf, wfmt('(1P,E10.3,F8.3)'), iostat=ios) 1.5d0, 1.5d0
  call emit('(1P,E10.3,F8.3)', 'r8:' // hx8(1.5d0) // ';r8:' // hx8(1.5d0), buf, ios)
  buf = ' '
  write (buf, wfmt('(3x,i4,3x,f6.2,a4)'), iostat=ios) -12, 0.5d0, 'ab'
  call emit('(3x,i4,3x,f6.2,a4)', 'i4:-12;r8:' // hx8(0.5d0) // ';a:ab', buf, ios)
  buf = ' '
  write (buf, '(T5,I2,T1,I2)', iostat=ios) 11, 22
  call emit_t('(T5,I2,T1,I2)', 'i4:11;i4:22', buf, ios)
  buf = ' '
  write (buf, '(1PE12.5,3I3)', iostat=ios) 0.25d0, 1, 2
  call emit_t('(1PE12.5,3I3)', 'r8:' // hx8(0.25d0) // ';i4:1;i4:2', buf, ios)
  buf = ' '
  write (buf, wfmt('(I3,)'), iostat=ios) 1
  call emit('(I3,)', 'i4:1', buf, ios)
  buf = ' '
  write (buf, wfmt('(I3'), iostat=ios) 1
  call emit('(I3', 'i4:1', buf, ios)
  buf = ' '
  write (buf, wfmt('(Q3)'), iostat=ios) 1
  call emit('(Q3)', 'i4:1', buf, ios)

  ! Several records: '/' and format reversion.
  recs = ' '
  write (recs, '(I3/I3,2X,A)', iostat=ios) 1, 2, 'ab'
  write (*, '(A,4(A,A,A))') 'M|(I3/I3,2X,A)|i4:1;i4:2;a:ab|', &
    ('[', trim(recs(i)), ']', i = 1, 2)
  recs = ' '
  write (recs, '(8X,1P4E16.8)', iostat=ios) 1d0, 2d0, 3d0, 4d0, 5d0, 6d0
  write (*, '(A,4(A,A,A))') 'M|(8X,1P4E16.8)|r8:' // hx8(1d0) // ';r8:' // hx8(2d0) // ';r8:' // &
    hx8(3d0) // ';r8:' // hx8(4d0) // ';r8:' // hx8(5d0) // ';r8:' // hx8(6d0) // '|', &
    ('[', trim(recs(i)), ']', i = 1, 2)
  recs = ' '
  write (recs, '(A,2(1X,I2))', iostat=ios) 'x', 1, 2, 3, 4
  write (*, '(A,4(A,A,A))') 'M|(A,2(1X,I2))|a:x;i4:1;i4:2;i4:3;i4:4|', &
    ('[', trim(recs(i)), ']', i = 1, 2)
  recs = ' '
  write (recs, '(A,2(1X,I2),/)', iostat=ios) 'x', 1, 2
  write (*, '(A,4(A,A,A))') 'M|(A,2(1X,I2),/)|a:x;i4:1;i4:2|', &
    ('[', trim(recs(i)), ']', i = 1, 2)

  ! ---- formatted input --------------------------------------------------------------
  block
    character(12), allocatable :: fin(:)
    character(14), allocatable :: tin(:)
    fin = [character(12) :: '(F10.3)', '(F10.0)', '(E12.4)', '(G12.4)', '(F5.2)', &
           '(BZ,F5.2)', '(BN,F5.2)', '(2PF10.3)', '(-1PE10.2)', '(D10.2)', '(F3.1)']
    ! Input texts end at the '~' so that trailing blanks are kept.
    tin = [character(14) :: '1.5~', '   15~', '15   ~', ' 1 5 ~', '15~', '1.5E3~', '1.5D3~', &
           '1.5e+3~', '1.5+3~', '1.5-3~', '-1.5e+03~', '+.5~', '-.5E-2~', '1 2 3~', 'abc~', &
           '1.5.5~', ' ~', '~', '  -  ~', '  .  ~', '  e5 ~', '1e~', '15E~', '1.5E 3~', &
           '12345~', '-12345~', '123.456789~', 'Inf~', 'nan~', '-Infinity~', '1.0q3~', &
           '1d-400~', '1e400~', '0.1~', '2.5E-324~', '1+~', '1.5 E2~', '9999999999~', '.~', &
           '1.-3~', '1.5e3x~', '-0.0~', '-0~', 'NaN(abc)~', '1.5e3  ~', '1.5E+ 3~', '1 .5~', &
           '- 1~', '- . ~', '1.5E  ~', '1.5E3 4~', '-e5~', '+  ~', 'd2~', ' -inf ~', '1.5Q-2~']
    do k = 1, size(fin)
      do i = 1, size(tin)
        call r8(trim(fin(k)), tin(i)(1:index(tin(i), '~') - 1))
      end do
    end do
    call r8('(F10.3)', '')
    call r4('(F10.0)', '0.1')
    call r4('(F12.0)', '1.00000006')
    call r4('(F12.0)', '3.5e38')
    call r4('(E12.0)', '16777217')
    call r8('(F20.0)', '0.30000000000000004')
    call r8('(F30.0)', '9007199254740993')
    call r8('(T3,F5.0)', '12345678')
    call r8('(2X,F3.0)', '12345678')
    call r8('(F3.0)', '12345678')
    call r8('(F10.3)', '      1234')
    call r8('(BZ,F10.3)', '  1234    ')
    call r8('(F10.3)', '  1234    ')
    call r8('(BZ,F10.0)', ' 1.5E 1   ')
    call r8('(BZ,F10.0)', ' 1 . 5    ')
    call r8('(BZ,F8.2)', '-      ')
  end block
  call ri4('(I5)', '   12')
  call ri4('(I5)', '12   ')
  call ri4('(BZ,I5)', '12   ')
  call ri4('(I5)', ' 1 2 ')
  call ri4('(I5)', '   -7')
  call ri4('(I5)', '+7')
  call ri4('(I5)', '1.5')
  call ri4('(I10)', '2147483647')
  call ri4('(I11)', '-2147483648')
  call ri4('(I10)', '2147483648')
  call ri4('(I5)', ' ')
  call ri4('(I5)', '  -  ')
  call ri4('(I5)', '1e3')
  call ri4('(I3)', '12345')
  call ri4('(I5)', 'abc')
  call ri4('(I5)', '- 3')
  call ri4('(F5.0)', '12')
  call rl('(L5)', '    T')
  call rl('(L5)', '.true')
  call rl('(L5)', ' f   ')
  call rl('(L5)', 'x')
  call rl('(L5)', ' ')
  call rl('(L3)', '.F.')
  call ra('(A)', 'abc')
  call ra('(A3)', 'abcdef')
  call ra('(A10)', 'abcdefghij')
  call ra('(A8)', 'abcdefgh')

  ! ---- list-directed input ----------------------------------------------------------
  call lr8('1.5 2 3')
  call lr8('1.5,2,3')
  call lr8('1, ,3')
  call lr8('1,,3')
  call lr8(' 2*7.5 1')
  call lr8('1.5/')
  call lr8('1 2')
  call lr8('abc')
  call lr8('1.5d3, -2e-2 ,  .5')
  call lr8('   3   ')
  call lr8('2* 5')
  call lr8('3*')
  call lr8('1 2 3 4 5')
  call lr8(',2,')
  call lr8('1.5+3 1.5-3 -1.5D+3')
  call lr8('1, 2,, ')
  call lr8('')
  call lr8('1 2 ,')
  call lr8('0*1 2 3')
  call lr8('1.5.5')
  call lr8('inf -Infinity nan')
  call lr8('+5 -.25E1 7.')
  call lr8(', , ,')
  call lr8('1 /2 3')
  call lr8('1e 2 3')
  call li4('1 2 3')
  call li4('1 2.5 3')
  call li4('1 2. 3')
  call li4('1 2e1 3')
  call li4('2*4 -5')
  call li4('+12,-0, 2147483647')
  call li4('1 2147483648 3')
  call li4('1, , 3')
  call li4('1 x 3')
  call li4('-2147483648 0 -1')
  call lmix("7 1.5 'it''s' T")
  call lmix('7 1.5 word .false.')
  call lmix('7,1.5,"q q",t')
  call lmix('7 1.5 abcdefghijk F')
  call lmix('7 1.5 abc')
  call lmix('7 1.5 abc maybe')
  call lmix('x 1.5 abc F')
  call lmix('7, , ,  .T.')
  call lmix("7 1.5 'unclosed")
end program
