! graphics/drivers/tests/command_store_reader.f90
!
! An independent reader of the command-store file for the driver's tests: it reads
! the file as a byte stream, checks the framing of every record (1120 bytes between
! two length words of 1120) and the marker "SZEL" in its first word, joins words 2
! to 280 of the records into one order stream and decodes it by the order words:
! the data words of an order are the count in bits 8 and up for groups 4 and 11,
! (count + 1) / 2 for texts (group 7), two for a coordinate order (group 5) whose
! word has bit 10 set and three without it, one for groups 14 and 15, none for the
! rest; an order word 0 is nothing. It prints one line per order and a closing line:
!   ORDER word count data...
!   RECORDS r MARKERS m
! Exit status 2 when the file cannot be opened, 3 on a framing error, 4 when the
! stream ends inside an order.
program command_store_reader
  implicit none
  character(len=1024) :: path
  character(len=4) :: marker
  integer(kind=4) :: head, tail, rec(280)
  integer(kind=4), allocatable :: stream(:), grown(:)
  integer :: ios, i, n, used, nrec, nmark, word, group, count, k
  character(len=4096) :: line
  character(len=16) :: field

  call get_command_argument(1, path)
  open(10, file=trim(path), form='unformatted', access='stream', status='old', iostat=ios)
  if (ios /= 0) stop 2
  allocate(stream(2800))
  used = 0
  nrec = 0
  nmark = 0
  do
    read(10, iostat=ios) head
    if (ios /= 0) exit
    if (head /= 1120) then
      print '(a, i0)', 'FRAMING ', head
      stop 3
    end if
    read(10, iostat=ios) rec
    if (ios /= 0) stop 3
    read(10, iostat=ios) tail
    if (ios /= 0 .or. tail /= 1120) then
      print '(a, i0)', 'FRAMING ', tail
      stop 3
    end if
    nrec = nrec + 1
    marker = transfer(rec(1), marker)
    if (marker == 'SZEL') nmark = nmark + 1
    if (used + 279 > size(stream)) then
      allocate(grown(2 * size(stream)))
      grown(1:used) = stream(1:used)
      call move_alloc(grown, stream)
    end if
    stream(used + 1:used + 279) = rec(2:280)
    used = used + 279
  end do

  i = 1
  do while (i <= used)
    word = stream(i)
    i = i + 1
    if (word == 0) cycle
    group = iand(word, 15)
    n = ishft(word, -8)
    select case (group)
    case (4, 11)
      count = n
    case (5)
      if (iand(word, 1024) /= 0) then
        count = 2
      else
        count = 3
      end if
    case (7)
      count = (n + 1) / 2
    case (14, 15)
      count = 1
    case default
      count = 0
    end select
    if (i + count - 1 > used) stop 4
    write(line, '(a, i0, a, i0)') 'ORDER ', word, ' ', count
    do k = 1, count
      write(field, '(i0)') stream(i + k - 1)
      line = trim(line) // ' ' // trim(field)
    end do
    print '(a)', trim(line)
    i = i + count
  end do
  print '(a, i0, a, i0)', 'RECORDS ', nrec, ' MARKERS ', nmark
end program command_store_reader
