! graphics/drivers/tests/neutral_reader.f90
!
! An independent reader of the neutral plot file for the driver's tests: it reads
! the file as a byte stream, checks the framing of every record (800 bytes between
! two length words of 800), follows the commands (triples x, y, code) across record
! ends, checks the filler after each end-of-plot command and counts the end records
! (each -1.0 .. -200.0). It prints one line per stream and a closing line:
!   STREAM n STARTS s UNIT u MOVES m DRAWS d PENS p FRAMES f
!   RECORDS r ENDRECORDS e TRAILING t FILLER ok BAD b
! Exit status 2 when the file cannot be opened, 3 on a framing error.
program neutral_reader
  implicit none
  character(len=1024) :: path
  integer(kind=4) :: head, tail
  real(kind=4) :: rec(200), cmd(3), expected(200)
  integer :: ios, i, k, code, state, nstream, nrec, nend, trailing, nbad
  integer :: nstart, unitno, nmove, ndraw, npen, nframe
  logical :: filler_ok

  call get_command_argument(1, path)
  open(10, file=trim(path), form='unformatted', access='stream', status='old', iostat=ios)
  if (ios /= 0) stop 2
  do i = 1, 200
    expected(i) = -real(i)
  end do
  k = 0
  state = 0          ! 0 before the first stream, 1 in a stream, 2 after its end command
  nstream = 0
  nrec = 0
  nend = 0
  trailing = 0
  nbad = 0
  filler_ok = .true.
  call clear_counts()
  do
    read(10, iostat=ios) head
    if (ios /= 0) exit
    if (head /= 800) then
      print '(a, i0)', 'FRAMING ', head
      stop 3
    end if
    read(10, iostat=ios) rec
    if (ios /= 0) stop 3
    read(10, iostat=ios) tail
    if (ios /= 0 .or. tail /= 800) then
      print '(a, i0)', 'FRAMING ', tail
      stop 3
    end if
    nrec = nrec + 1
    if (all(rec == expected)) then
      nend = nend + 1
      trailing = trailing + 1
      if (state /= 2) nbad = nbad + 1
      cycle
    end if
    trailing = 0
    if (state /= 1) then
      state = 1
      nstream = nstream + 1
      call clear_counts()
    end if
    do i = 1, 200
      if (state == 2) then
        if (rec(i) /= 0.0) filler_ok = .false.
        cycle
      end if
      k = k + 1
      cmd(k) = rec(i)
      if (k < 3) cycle
      k = 0
      code = nint(cmd(3))
      select case (code)
      case (6)
        nstart = nstart + 1
        unitno = nint(cmd(2))
      case (3)
        nmove = nmove + 1
      case (2)
        ndraw = ndraw + 1
      case (12)
        npen = npen + 1
      case (16)
        nframe = nframe + 1
      case (999)
        state = 2
        print '(a, i0, a, i0, a, i0, a, i0, a, i0, a, i0, a, i0)', 'STREAM ', nstream, ' STARTS ', nstart, &
          ' UNIT ', unitno, ' MOVES ', nmove, ' DRAWS ', ndraw, ' PENS ', npen, ' FRAMES ', nframe
      case default
        nbad = nbad + 1
      end select
    end do
  end do
  print '(a, i0, a, i0, a, i0, a, l1, a, i0)', 'RECORDS ', nrec, ' ENDRECORDS ', nend, ' TRAILING ', trailing, &
    ' FILLER ', filler_ok, ' BAD ', nbad
contains
  subroutine clear_counts()
    nstart = 0
    unitno = -1
    nmove = 0
    ndraw = 0
    npen = 0
    nframe = 0
  end subroutine clear_counts
end program neutral_reader
